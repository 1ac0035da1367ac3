// The comparison job against stand-in preview programs (small shell scripts
// that write an image and a report, fail, or hang), and once against the real
// preview program on a deck built in code.
#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <Platform/JSON.hpp>
#include <Platform/Tasks.hpp>
#include <Tavolin/repair/RepairFlowError.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/repair/SlideComparison.hpp>
#include <Tavolin/repair/SlideComparisonJob.hpp>

#include <QCoreApplication>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "../TestEnvironment.hpp"
#include "ComparisonDeck.hpp"
#include "RepairDraftSamples.hpp"

namespace {

using namespace Tavolin;
using Kind = PreviewProgramError::Kind;
namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// a script written here is complete and no longer open for writing when it is launched.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string bytesText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The unknown keys "extra" and "more" are there on purpose: the first test expects the decoded
// metrics to come out as if they were absent. The text must stay free of single quotes, because
// `reportingStandIn` puts it inside a single-quoted shell string.
constexpr const char* goodReport = R"({"boxes":[{"id":"11","lines":3,"overflows":false},)"
                                   R"({"id":"12","lines":1,"overflows":true,"extra":0}],"notices":2,"more":[]})";

class SlideComparisonJobTest : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        // Has to run first, because every path below is built on the base fixture's `folder`.
        TemporaryFolderTest::SetUp();
        temporary = folder / "tmp";
        fs::create_directory(temporary);
        source = folder / "Deck.potm";
        writeText(source, "the source package");
        launches = folder / "launches";
    }

    /// A stand-in program: records its arguments, one launch a line, then runs `body`.
    fs::path standIn(const std::string& body) {
        const auto program = folder / "preview";
        writeText(program, "#!/bin/sh\necho \"$1|$2|$3\" >> '" + launches.string() + "'\n" + body + "\n");
        // Without the execute permission the script could not be started, and the job would fail
        // before reaching the behaviour under test.
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    /// A program that writes "<image of input name>" and the report.
    fs::path reportingStandIn(const std::string& report = goodReport) {
        // For an input ending in before.pptx the image is the text "image of before.pptx", which
        // shows which copy was rendered. The report goes beside the image under the image's name
        // plus ".json". `printf '%s'` keeps the report from being read as a format and adds no
        // newline.
        return standIn("printf 'image of %s' \"$(basename \"$1\")\" > \"$3\"\nprintf '%s' '" + report +
                       "' > \"$3.json\"");
    }

    /// The engine replaced by a copy of the source, so no package is needed; records each write.
    SlideComparisonJob job(const fs::path& program, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        // The fingerprint function is the real one, so source changes are detected as in use; only
        // opening and writing are replaced. The lambdas hold `this`, so a job must not outlive its
        // fixture.
        RepairServices services;
        services.fingerprint = &RepairModel::fingerprint;
        services.open = [this](const fs::path& opened) {
            RepairServices::Source document;
            // `opened` is captured by value because this function is kept and called after `open`
            // has returned. The plan is ignored, and the name is recorded before the copy, so even
            // a failed copy shows up in `writes`.
            document.write = [this, opened](const PresentationModel::RepairPlan&, const fs::path& destination) {
                writes.push_back(destination.filename().string());
                Platform::copyNoReplace(opened, destination);
                return PresentationModel::RepairReport{};
            };
            return document;
        };
        return SlideComparisonJob(services, {program, timeout, temporary});
    }

    RenderedPair renderPair(const SlideComparisonJob& job, std::int64_t slide = 1) {
        // Takes the fingerprint right before the call, so the source counts as unchanged since its
        // preview. Tests of a changed source must call the job directly with an older fingerprint.
        return job.renderPair(source, slide, {}, *RepairModel::fingerprint(source));
    }

    // One entry for each launch in launch order, or an empty list while the log does not exist.
    std::vector<std::string> launchLines() const {
        std::vector<std::string> lines;
        std::istringstream text(readText(launches));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    bool temporaryIsEmpty() const { return fs::is_empty(temporary); }

    fs::path temporary;
    fs::path source;
    fs::path launches;
    std::vector<std::string> writes;
};

TEST_F(SlideComparisonJobTest, RendersTheSourceCopyThenTheRepairedCopyAndLeavesNothingBehind) {
    const auto pair = renderPair(job(reportingStandIn()), 1);

    EXPECT_EQ(bytesText(pair.first.data), "image of before.pptx");
    EXPECT_EQ(bytesText(pair.second.data), "image of after.pptx");
    // Box "11" has 3 lines and fits, box "12" has 1 line and overflows, and there are 2 notices,
    // as in `goodReport`.
    const PageMetrics expected{{{"11", 3, false}, {"12", 1, true}}, 2};
    EXPECT_EQ(pair.first.metrics, expected);
    // A single entry shows that the engine writes only the repaired copy; the "before" copy is
    // made without it.
    EXPECT_EQ(writes, std::vector<std::string>{"after.pptx"});

    // Slide 1 is index 0; whatever the source's kind, the copies are before.pptx and after.pptx.
    const auto lines = launchLines();
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t run = 0; run < 2; ++run) {
        const std::string name = run == 0 ? "before.pptx" : "after.pptx";
        std::istringstream fields(lines[run]);
        std::string input, index, output;
        std::getline(fields, input, '|');
        std::getline(fields, index, '|');
        std::getline(fields, output, '|');
        EXPECT_EQ(fs::path(input).filename(), name);
        EXPECT_EQ(index, "0");
        // With input X/before.pptx the output must be X/before.pptx.png, so the two renders cannot
        // overwrite each other's image or report.
        EXPECT_EQ(fs::path(output), fs::path(input).parent_path() / (name + ".png"));
        // The copies sit in a folder of their own directly under `temporary`, not loose in it.
        EXPECT_EQ(fs::path(input).parent_path().parent_path(), temporary);
    }
    EXPECT_TRUE(temporaryIsEmpty());
    EXPECT_EQ(readText(source), "the source package");
}

TEST_F(SlideComparisonJobTest, TheSlideNumberBecomesAZeroBasedIndex) {
    renderPair(job(reportingStandIn()), 12);
    // The bars on both sides make the match exact: slide 12 must give 11, and an index such as 110
    // would not pass.
    EXPECT_NE(launchLines().at(0).find("|11|"), std::string::npos);
}

TEST_F(SlideComparisonJobTest, EveryFailureOfTheProgramFailsTheJobAndRemovesItsFolder) {
    // The pointer form of `dynamic_cast` gives null for another exception type, so a wrong type
    // fails the check instead of throwing out of it.
    const auto isProgramError = [](Kind kind) {
        return [kind](const std::exception& error) {
            const auto* programError = dynamic_cast<const PreviewProgramError*>(&error);
            return programError && programError->kind() == kind;
        };
    };
    const auto isDecodingError = [](const std::exception& error) {
        return dynamic_cast<const Platform::JSON::DecodingError*>(&error) != nullptr;
    };
    const auto isFileError = [](const std::exception& error) {
        return dynamic_cast<const std::system_error*>(&error) != nullptr;
    };
    struct Case {
        const char* name;
        std::string body;
        std::function<bool(const std::exception&)> expected;
    };
    // Writes only the image, despite its name. Cases that need a report add one, and "no report"
    // uses this text alone.
    const std::string writesBoth = "printf 'png' > \"$3\"\n";
    // The non-zero exit leaves a complete image and report, so only the exit status can fail it.
    // The wrongly typed values show that "3" is not taken as a number nor 1 as a boolean. In
    // "hangs", `exec` puts sleep in the shell's own process, so no separate child is left to stop.
    const Case cases[] = {
        {"non-zero exit", writesBoth + "printf '%s' '" + goodReport + "' > \"$3.json\"\nexit 3",
         isProgramError(Kind::fileReadCorruptFile)},
        {"killed by a signal", "kill -9 $$", isProgramError(Kind::fileReadCorruptFile)},
        {"lines as a string",
         writesBoth + R"(echo '{"boxes":[{"id":"1","lines":"3","overflows":false}],"notices":0}' > "$3.json")",
         isDecodingError},
        {"no notices", writesBoth + R"(echo '{"boxes":[]}' > "$3.json")", isDecodingError},
        {"overflows as a number",
         writesBoth + R"(echo '{"boxes":[{"id":"1","lines":3,"overflows":1}],"notices":0}' > "$3.json")",
         isDecodingError},
        {"not JSON", writesBoth + "echo 'done' > \"$3.json\"", isDecodingError},
        {"no report", writesBoth, isFileError},
        {"no image", R"(echo '{"boxes":[],"notices":0}' > "$3.json")", isFileError},
        {"hangs", "exec sleep 30", isProgramError(Kind::timedOut)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto started = std::chrono::steady_clock::now();
        try {
            // Only the hanging program meets the time limit; the others end at once.
            const bool hangs = test.body.find("sleep") != std::string::npos;
            renderPair(job(standIn(test.body), hangs ? std::chrono::milliseconds(500) : std::chrono::seconds(20)));
            // Unlike `FAIL`, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "the job succeeded";
        } catch (const std::exception& error) {
            EXPECT_TRUE(test.expected(error)) << error.what();
        }
        // Ten seconds is well above the 500 ms limit of the hanging case but below its 30 second
        // sleep, so waiting for the program to end by itself would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_TRUE(temporaryIsEmpty());
        // A failed first render never starts the second.
        EXPECT_EQ(launchLines().size(), 1u);
        // The log is appended to, so without this the second case would count two launches.
        fs::remove(launches);
    }
}

TEST_F(SlideComparisonJobTest, AProgramThatCannotBeStartedIsALaunchFailure) {
    const auto missing = folder / "no such program";
    try {
        renderPair(job(missing));
        FAIL() << "the job succeeded";
    } catch (const PreviewProgramError& error) {
        EXPECT_EQ(error.kind(), Kind::launchFailed);
    }
    EXPECT_TRUE(temporaryIsEmpty());
}

TEST_F(SlideComparisonJobTest, ASourceChangedSincePreviewFailsBeforeTheRepairedCopyIsWritten) {
    const auto previewed = *RepairModel::fingerprint(source);
    writeText(source, "changed since the preview");
    // Passes the fingerprint taken before the change; the `renderPair` helper would take a fresh
    // one and the mismatch would vanish.
    EXPECT_THROW(job(reportingStandIn()).renderPair(source, 1, {}, previewed), RepairFlowError);
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(fs::exists(launches));
    EXPECT_TRUE(temporaryIsEmpty());

    // A source that is gone is reported as a file error, not as a changed source.
    fs::remove(source);
    EXPECT_THROW(job(reportingStandIn()).renderPair(source, 1, {}, previewed), std::system_error);
    EXPECT_TRUE(temporaryIsEmpty());
}

TEST_F(SlideComparisonJobTest, CancellingDuringTheFirstRenderStopsItAndNeverLaunchesTheSecond) {
    // Keeps the default limit of 20 seconds, far beyond the 5 seconds allowed below, so a quick
    // end must come from the cancellation and not from the timeout.
    const auto comparison = job(standIn("exec sleep 30"));
    const Platform::CancellationToken token;
    std::exception_ptr failure;
    std::thread worker([&] {
        const Platform::CancellationScope scope(token);
        // An exception leaving a thread's function would end the whole test program, so it is
        // stored and rethrown on the main thread.
        try {
            renderPair(comparison);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Waits for the log line so that the cancellation meets a running program and not a job that
    // has yet to launch one.
    ASSERT_TRUE(TavolinTesting::waitUntil([&] { return launchLines().size() == 1; }));
    const auto cancelled = std::chrono::steady_clock::now();
    token.cancel();
    // `failure` is written by the worker, so it may be read only after this join.
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(5));
    EXPECT_THROW(std::rethrow_exception(failure), Platform::CancellationError);
    EXPECT_EQ(launchLines().size(), 1u);
    EXPECT_TRUE(temporaryIsEmpty());
}

TEST_F(SlideComparisonJobTest, TheProgramIsFoundBesideTheAppThenInTheInstall) {
    const auto bin = folder / "prefix" / "bin";
    const auto libexec = folder / "prefix" / "libexec" / "tavolin";
    fs::create_directories(bin);
    fs::create_directories(libexec);
    EXPECT_EQ(SlideComparisonJob::locateProgram(bin), std::nullopt);

    writeText(libexec / "TavolinPreview", "#!/bin/sh\n");
    EXPECT_EQ(SlideComparisonJob::locateProgram(bin), std::nullopt) << "not executable";
    fs::permissions(libexec / "TavolinPreview", fs::perms::owner_all);
    EXPECT_EQ(SlideComparisonJob::locateProgram(bin), libexec / "TavolinPreview");

    writeText(bin / "TavolinPreview", "#!/bin/sh\n");
    fs::permissions(bin / "TavolinPreview", fs::perms::owner_all);
    // Both programs are now present and executable, so this result settles the order: the one in
    // `bin` wins over the one in `libexec`.
    EXPECT_EQ(SlideComparisonJob::locateProgram(bin), bin / "TavolinPreview");
}

// The whole road with the real preview program, which a build puts beside the app's executables.
TEST_F(SlideComparisonJobTest, TheRealPreviewProgramRendersAFontRuleOnADeckBuiltInCode) {
    const auto program = SlideComparisonJob::locateProgram(QCoreApplication::applicationDirPath().toStdString());
    ASSERT_TRUE(program) << "TavolinPreview is built beside the test program";
    const auto deck = ComparisonSamples::comparisonDeck(folder / "Quarterly.pptx");
    RepairModel model;
    model.setFontRules({RepairSamples::fontRule("DejaVu Sans", "DejaVu Sans Mono")});
    const SlideComparisonJob real(RepairServices::engine(), {*program, std::chrono::seconds(60), temporary});

    const auto pair = real.renderPair(deck, 1, model.buildPlan(), *RepairModel::fingerprint(deck));

    for (const auto* page : {&pair.first, &pair.second}) {
        ASSERT_GE(page->data.size(), 8u);
        // The first eight bytes of every PNG file. The size check above must come first, or the
        // range could run past the end of the data.
        EXPECT_EQ(bytesText({page->data.begin(), page->data.begin() + 8}), "\x89PNG\r\n\x1a\n");
        ASSERT_EQ(page->metrics.boxes.size(), 2u);
    }
    // The line counts compared next mean something only if index 1 is the same box on both pages.
    EXPECT_EQ(pair.first.metrics.boxes[1].id, pair.second.metrics.boxes[1].id);
    // The rule swaps in a monospaced font, and the test relies on this box's text then wrapping
    // onto more lines.
    EXPECT_GT(pair.second.metrics.boxes[1].lines, pair.first.metrics.boxes[1].lines);
    EXPECT_GE(ComparisonCounts::of(pair).changedLineCounts, 1);
    EXPECT_NE(pair.first.data, pair.second.data);
    EXPECT_TRUE(temporaryIsEmpty());

    // A slide past the end makes the program fail.
    try {
        real.renderPair(deck, 3, model.buildPlan(), *RepairModel::fingerprint(deck));
        FAIL() << "slide 3 of 2 rendered";
    } catch (const PreviewProgramError& error) {
        EXPECT_EQ(error.kind(), Kind::fileReadCorruptFile);
    }
    EXPECT_TRUE(temporaryIsEmpty());
}

// A template is compared like a deck: the program shows a template's slides.
TEST_F(SlideComparisonJobTest, TheRealPreviewProgramComparesATemplatesSlides) {
    const auto program = SlideComparisonJob::locateProgram(QCoreApplication::applicationDirPath().toStdString());
    ASSERT_TRUE(program) << "TavolinPreview is built beside the test program";
    const auto deck =
        ComparisonSamples::comparisonDeck(folder / "Board.potx", PresentationTestSupport::templateMainType);
    RepairModel model;
    model.setFontRules({RepairSamples::fontRule("DejaVu Sans", "DejaVu Sans Mono")});
    const SlideComparisonJob real(RepairServices::engine(), {*program, std::chrono::seconds(60), temporary});

    const auto pair = real.renderPair(deck, 1, model.buildPlan(), *RepairModel::fingerprint(deck));

    // Stops the test here if a box is missing, because index 1 is read below without a bounds
    // check.
    ASSERT_EQ(pair.first.metrics.boxes.size(), 2u);
    ASSERT_EQ(pair.second.metrics.boxes.size(), 2u);
    EXPECT_GT(pair.second.metrics.boxes[1].lines, pair.first.metrics.boxes[1].lines);
    EXPECT_NE(pair.first.data, pair.second.data);
    EXPECT_TRUE(temporaryIsEmpty());
}

}  // namespace
