// The preview program's first-slide PNG of a deck given on the command line,
// timed as the app runs it (a fresh process, wall time until it exits) with its
// peak resident memory, side by side with an office suite's headless
// conversion of the same deck to PNG in the same run when `soffice` is on the
// PATH. Targets: a 1–3 MB deck in at most 1/20 of the suite's time; a
// 400-slide 7–20 MB deck in at most 1/100 of its time and 1/10 of its memory.
//
//   PreviewBench <deck.pptx> [runs]     (runs: default 3; the median time and
//                                        the largest peak memory are shown)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <Platform/Files.hpp>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    double seconds = 0;
    double peakMegabytes = 0;
    std::string errors;
};

// Runs the program with its standard output discarded and its standard error
// kept; the peak memory covers the descendants it waited for.
Outcome runProgram(const std::vector<std::string>& arguments, const fs::path& errorFile) {
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        outcome.errors = "cannot start " + arguments[0];
        return outcome;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    std::ifstream file(errorFile);
    std::ostringstream text;
    text << file.rdbuf();
    outcome.errors = text.str();
    return outcome;
}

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

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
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
