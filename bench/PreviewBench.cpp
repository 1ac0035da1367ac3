// The preview program's first-slide PNG of each deck given on the command line,
// timed as the app runs it (a fresh process, wall time until it exits) with its
// peak resident memory, side by side with an office suite's headless
// conversion of the same deck to PNG in the same run when `soffice` is on the
// PATH. Targets: a typical deck (1–3 MB) in at most 1/40 of the suite's time
// and 1/10 of its memory; a 400-slide deck in at most 1/150 of its time and
// 1/10 of its memory.
//
// With --slide-cost, the same run also times the last slide of a large deck
// beside the first slide of a one-slide deck: the preview reads the package in
// place, so one slide should cost about the same whatever the deck around it
// (target: at most 1.25 times).
//
// Whatever is set side by side (ours and the suite's, the two slides) is run in
// turn, run by run, so that the machine's drift over a series weighs on both.
//
// With --fresh-copies, each preview reads a copy of its deck made just before it,
// as the app's before-and-after comparison does: the preview cannot trust a file
// written seconds ago to stay as it is, so it reads it whole at once instead of
// in place.
//
//   PreviewBench [--runs N] [--program <TavolinPreview>] [--fresh-copies] [--slide-cost <large.pptx> <one-slide.pptx>]
//   <deck.pptx>...
//                (runs: default 3; the median time and the largest peak memory are shown;
//                 --program measures another build of the preview program, to set two builds side by side)
//
// bench/make_preview_decks.py <small.pptx> <folder> builds the 400-slide decks
// (the small deck's slides copied, and the same with a large picture on every
// slide) that the 400-slide targets are measured on, and with a slide count of
// 1 the one-slide deck. Each deck it makes ends with the same slide, so the
// slide-cost ratio sets one slide beside itself and measures the deck alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <Kelvara/Facade.hpp>
#include <Platform/Files.hpp>

#include "ChildProcess.hpp"

namespace fs = std::filesystem;
using BenchSupport::onPath;
using BenchSupport::Outcome;
using BenchSupport::runProgram;

namespace {

struct Arguments {
    int runs = 3;
    std::string program = TAVOLIN_PREVIEW_PROGRAM;
    bool freshCopies = false;
    std::optional<std::pair<fs::path, fs::path>> slideCost;  // the large deck, the one-slide deck
    std::vector<fs::path> decks;
};

std::optional<Arguments> parsed(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            arguments.runs = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--program" && i + 1 < argc) {
            arguments.program = argv[++i];
        } else if (argument == "--fresh-copies") {
            arguments.freshCopies = true;
        } else if (argument == "--slide-cost" && i + 2 < argc) {
            arguments.slideCost = {fs::absolute(argv[i + 1]), fs::absolute(argv[i + 2])};
            i += 2;
        } else if (argument.starts_with("--")) {
            return std::nullopt;
        } else {
            arguments.decks.push_back(fs::absolute(argument));
        }
    }
    if (arguments.decks.empty() && !arguments.slideCost) return std::nullopt;
    return arguments;
}

// A program to time: its arguments, where its standard error goes, the files it writes, and
// the deck it reads a fresh copy of, with where that copy goes.
struct Command {
    std::vector<std::string> arguments;
    fs::path errorFile;
    std::vector<fs::path> outputs;
    std::optional<std::pair<fs::path, fs::path>> freshCopy;
};

// Removes what an earlier run of the command wrote, outside the time taken. The app gives each
// preview a job folder of its own, so a preview never writes over an earlier one; and on a file
// system mounted to discard freed blocks, replacing a file of an earlier run waits for the device.
// Then makes the fresh copy of the deck the command reads, if it reads one.
void prepareRun(const Command& command) {
    for (const fs::path& output : command.outputs) {
        std::error_code error;
        fs::remove(output, error);
    }
    if (command.freshCopy) {
        const auto& [deck, copy] = *command.freshCopy;
        fs::remove(copy);
        fs::copy_file(deck, copy);
    }
}

// Each command's median time and largest peak over `runs` runs, the commands taking turns run
// by run: a machine whose speed drifts over the minutes a series takes then weighs on each of
// them alike, and the ratio between them holds. A command's first failure ends its series.
std::vector<Outcome> measureInTurn(const std::vector<Command>& commands, int runs) {
    std::vector<std::vector<double>> times(commands.size());
    std::vector<Outcome> summaries(commands.size());
    std::vector<bool> failed(commands.size(), false);
    for (int run = 0; run < runs; ++run) {
        for (std::size_t index = 0; index < commands.size(); ++index) {
            if (failed[index]) continue;
            prepareRun(commands[index]);
            Outcome outcome = runProgram(commands[index].arguments, commands[index].errorFile);
            if (outcome.status != 0) {
                summaries[index] = std::move(outcome);
                failed[index] = true;
                continue;
            }
            times[index].push_back(outcome.seconds);
            summaries[index].status = 0;
            summaries[index].peakMegabytes = std::max(summaries[index].peakMegabytes, outcome.peakMegabytes);
        }
    }
    for (std::size_t index = 0; index < commands.size(); ++index) {
        if (failed[index]) continue;
        std::sort(times[index].begin(), times[index].end());
        summaries[index].seconds = times[index][times[index].size() / 2];
    }
    return summaries;
}

// The outcome when it succeeded; else none, with the reason printed.
std::optional<Outcome> successful(const Outcome& outcome, const char* program, const fs::path& deck) {
    if (outcome.status == 0) return outcome;
    std::printf("%s failed on %s (exit status %d): %s\n", program, deck.c_str(), outcome.status,
                outcome.errors.c_str());
    return std::nullopt;
}

class Bench {
public:
    Bench(fs::path folder, int runs, std::string program, bool freshCopies)
        : folder_(std::move(folder)), runs_(runs), program_(std::move(program)), freshCopies_(freshCopies) {}

    int runs() const { return runs_; }

    // The preview of one slide.
    Command preview(const fs::path& deck, std::int64_t index) const {
        const fs::path image = folder_ / "slide.png";
        std::optional<std::pair<fs::path, fs::path>> freshCopy;
        if (freshCopies_) freshCopy = {deck, folder_ / ("copy-" + deck.filename().string())};
        const fs::path read = freshCopy ? freshCopy->second : deck;
        return {{program_, read.string(), std::to_string(index), image.string()},
                folder_ / "preview-errors.txt",
                {image, folder_ / "slide.png.json"},
                freshCopy};
    }

    // The suite's conversion of the deck.
    Command suite(const fs::path& deck) const {
        // A profile of its own, so the user's settings and running instance stay out of it.
        const std::string profile = "-env:UserInstallation=file://" + (folder_ / "office-profile").string();
        return {{"soffice", profile, "--headless", "--convert-to", "png", "--outdir", (folder_ / "office").string(),
                 deck.string()},
                folder_ / "office-errors.txt",
                {folder_ / "office" / (deck.stem().string() + ".png")},
                std::nullopt};
    }

private:
    fs::path folder_;
    int runs_;
    std::string program_;
    bool freshCopies_;
};

double megabytesOf(const fs::path& deck) {
    std::error_code error;
    const auto bytes = fs::file_size(deck, error);
    return error ? 0 : static_cast<double>(bytes) / 1e6;
}

std::int64_t slideCount(const fs::path& deck) {
    return Kelvara::inspect(deck, SlideCore::PackageLimits{}).slideCount;
}

// How many times ours goes into theirs, as "1/N" with one decimal.
std::string ratio(double theirs, double ours) {
    char text[32];
    std::snprintf(text, sizeof text, "1/%.1f", ours > 0 ? theirs / ours : 0.0);
    return text;
}

// Each deck's first slide against the suite's conversion; false when a run failed.
bool compareWithSuite(const Bench& bench, const std::vector<fs::path>& decks) {
    const bool withSuite = onPath("soffice");
    bool allSucceeded = true;
    std::printf("%-34s %8s %10s %10s %10s %12s %10s %10s\n", "deck", "MB", "ours s", "suite s", "ours/suite", "ours MB",
                "suite MB", "ours/suite");
    for (const fs::path& deck : decks) {
        std::vector<Command> commands = {bench.preview(deck, 0)};
        if (withSuite) commands.push_back(bench.suite(deck));
        const std::vector<Outcome> outcomes = measureInTurn(commands, bench.runs());
        const std::optional<Outcome> ours = successful(outcomes[0], "TavolinPreview", deck);
        const std::optional<Outcome> theirs = withSuite ? successful(outcomes[1], "soffice", deck) : std::nullopt;
        allSucceeded = allSucceeded && ours && (theirs || !withSuite);
        if (!ours) continue;
        std::printf("%-34s %8.1f %10.3f ", deck.filename().c_str(), megabytesOf(deck), ours->seconds);
        if (theirs) {
            std::printf("%10.3f %10s %12.1f %10.1f %10s\n", theirs->seconds,
                        ratio(theirs->seconds, ours->seconds).c_str(), ours->peakMegabytes, theirs->peakMegabytes,
                        ratio(theirs->peakMegabytes, ours->peakMegabytes).c_str());
        } else {
            std::printf("%10s %10s %12.1f %10s %10s\n", "-", "-", ours->peakMegabytes, "-", "-");
        }
    }
    if (!withSuite) std::printf("soffice is not installed: no office suite to compare with, our figures only.\n");
    return allSucceeded;
}

// The last slide of the large deck beside the first of the one-slide deck.
bool compareSlideCost(const Bench& bench, const fs::path& large, const fs::path& single) {
    const std::int64_t last = slideCount(large) - 1;
    const std::vector<Outcome> outcomes =
        measureInTurn({bench.preview(large, last), bench.preview(single, 0)}, bench.runs());
    const std::optional<Outcome> lastSlide = successful(outcomes[0], "TavolinPreview", large);
    const std::optional<Outcome> onlySlide = successful(outcomes[1], "TavolinPreview", single);
    if (!lastSlide || !onlySlide) return false;
    std::printf("\n%-34s %8.1f MB, slide %lld: %8.3f s\n", large.filename().c_str(), megabytesOf(large),
                static_cast<long long>(last + 1), lastSlide->seconds);
    std::printf("%-34s %8.1f MB, slide 1:   %8.3f s\n", single.filename().c_str(), megabytesOf(single),
                onlySlide->seconds);
    std::printf("%-34s %8.2f (target at most 1.25)\n", "last slide / one-slide deck",
                lastSlide->seconds / onlySlide->seconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parsed(argc, argv);
    if (!arguments) {
        std::cerr << "usage: PreviewBench [--runs N] [--program <TavolinPreview>] [--fresh-copies] [--slide-cost "
                     "<large.pptx> <one-slide.pptx>] <deck.pptx>...\n";
        return 2;
    }
    std::string pattern = (Platform::temporaryFolder() / "preview-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    const fs::path folder = pattern;
    const Bench bench(folder, arguments->runs, arguments->program, arguments->freshCopies);
    std::printf("%s\n%d runs each, median time and largest peak memory%s\n\n", arguments->program.c_str(),
                arguments->runs,
                arguments->freshCopies ? "; each preview reads a copy of its deck made just before" : "");
    bool succeeded = true;
    try {
        if (!arguments->decks.empty()) succeeded = compareWithSuite(bench, arguments->decks);
        if (arguments->slideCost) {
            succeeded = compareSlideCost(bench, arguments->slideCost->first, arguments->slideCost->second) && succeeded;
        }
    } catch (const std::exception& error) {
        std::cerr << "cannot read a deck: " << error.what() << '\n';
        succeeded = false;
    }
    std::error_code error;
    fs::remove_all(folder, error);
    return succeeded ? 0 : 1;
}
