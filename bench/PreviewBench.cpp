// The preview program's first-slide PNG of a deck given on the command line,
// timed as the app runs it (a fresh process, wall time until it exits) with its
// peak resident memory, side by side with an office suite's headless
// conversion of the same deck to PNG in the same run when `soffice` is on the
// PATH. Targets: a 1–3 MB deck in at most 1/20 of the suite's time; a
// 400-slide 7–20 MB deck in at most 1/100 of its time and 1/10 of its memory.
//
//   PreviewBench <deck.pptx> [runs]     (runs: default 3; the median time and
//                                        the largest peak memory are shown)
//
// bench/make_preview_decks.py <small.pptx> <folder> builds the 400-slide decks
// (the small deck's slides copied, and the same with a large picture on every
// slide) that the 400-slide targets are measured on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <Platform/Files.hpp>

#include "ChildProcess.hpp"

namespace fs = std::filesystem;
using BenchSupport::onPath;
using BenchSupport::Outcome;
using BenchSupport::runProgram;

namespace {

// The median time and the largest peak of `runs` runs; the first failure ends the series.
Outcome measure(const std::vector<std::string>& arguments, const fs::path& errorFile, int runs) {
    std::vector<double> times;
    Outcome summary;
    for (int run = 0; run < runs; ++run) {
        Outcome outcome = runProgram(arguments, errorFile);
        if (outcome.status != 0) return outcome;
        times.push_back(outcome.seconds);
        summary.status = 0;
        summary.peakMegabytes = std::max(summary.peakMegabytes, outcome.peakMegabytes);
    }
    std::sort(times.begin(), times.end());
    summary.seconds = times[times.size() / 2];
    return summary;
}

void printRow(const std::string& name, const Outcome& outcome) {
    std::printf("%-26s %10.3f s %10.1f MB\n", name.c_str(), outcome.seconds, outcome.peakMegabytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: PreviewBench <deck.pptx> [runs]\n";
        return 2;
    }
    const fs::path deck = fs::absolute(argv[1]);
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
    std::error_code error;
    const auto deckBytes = fs::file_size(deck, error);
    if (error) {
        std::cerr << "cannot read " << deck << ": " << error.message() << '\n';
        return 2;
    }
    std::string pattern = (Platform::temporaryFolder() / "preview-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    const fs::path folder = pattern;
    std::printf("deck: %s (%.1f MB), %d runs\n\n", deck.c_str(), static_cast<double>(deckBytes) / 1e6, runs);

    const Outcome ours = measure({TAVOLIN_PREVIEW_PROGRAM, deck.string(), "0", (folder / "slide.png").string()},
                                 folder / "preview-errors.txt", runs);
    int result = 0;
    if (ours.status != 0) {
        // The suite's figures are still shown; there is nothing to compare them with.
        std::printf("TavolinPreview failed (exit status %d): %s\n", ours.status, ours.errors.c_str());
        result = 1;
    } else {
        printRow("TavolinPreview", ours);
    }

    if (!onPath("soffice")) {
        std::printf("\nsoffice is not installed: no office suite to compare with, our figures only.\n");
    } else {
        // A profile of its own, so the user's settings and running instance stay out of it.
        const std::string profile = "-env:UserInstallation=file://" + (folder / "office-profile").string();
        const Outcome theirs = measure({"soffice", profile, "--headless", "--convert-to", "png", "--outdir",
                                        (folder / "office").string(), deck.string()},
                                       folder / "office-errors.txt", runs);
        if (theirs.status != 0) {
            std::printf("soffice failed (exit status %d): %s\n", theirs.status, theirs.errors.c_str());
            result = 1;
        } else {
            printRow("office suite (soffice)", theirs);
            if (result == 0) {
                std::printf("%-26s %10s 1/%-.1f %6s 1/%-.1f\n", "ours / theirs", "", theirs.seconds / ours.seconds, "",
                            theirs.peakMegabytes / ours.peakMegabytes);
            }
        }
    }
    fs::remove_all(folder, error);
    return result;
}
