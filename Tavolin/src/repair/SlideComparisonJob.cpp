/*
 * Renders a slide twice with an external program, once from the original presentation and once
 * from a repaired copy, and returns both images with their metrics. standard() finds the program
 * and supplies the services; renderPair() then works in a private folder: copy, check the
 * fingerprint, write the repaired file, render both in turn. Each render blocks the calling thread
 * while polling for cancellation and timeout, so it belongs on a worker thread. Failures leave as
 * exceptions, and the folder is removed on every such path.
 */
#include <Tavolin/repair/SlideComparisonJob.hpp>

#include <Tavolin/repair/RepairFlowError.hpp>
#include <Tavolin/repair/RepairModel.hpp>

#include <Platform/Files.hpp>
#include <Platform/JSON.hpp>
#include <Platform/Tasks.hpp>

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace Tavolin {

namespace {

/// A rendering of a slide at most 1280 pixels wide is a few megabytes; anything
/// far larger did not come from a sound run.
constexpr std::size_t maximumImageBytes = 64u << 20;
constexpr std::size_t maximumReportBytes = 16u << 20;
/// How often a waiting job looks at its cancellation and its deadline.
constexpr int pollMilliseconds = 25;

std::string describe(PreviewProgramError::Kind kind) {
    switch (kind) {
        case PreviewProgramError::Kind::notFound:
            return "The slide preview program was not found.";
        case PreviewProgramError::Kind::launchFailed:
            return "The slide preview program could not be started.";
        case PreviewProgramError::Kind::fileReadCorruptFile:
            return "The slide could not be rendered.";
        case PreviewProgramError::Kind::timedOut:
            return "The slide preview took too long and was stopped.";
    }
    return {};
}

/// A private folder (mode 0700) of a fresh name, removed with everything in it
/// when the job ends, whatever the removal's own errors.
class JobFolder {
public:
    explicit JobFolder(const std::filesystem::path& parent) {
        std::string pattern = (parent / "TavolinComparison-XXXXXX").string();
        // mkdtemp writes the fresh name over the X characters in the pattern, so the path is taken
        // only afterwards. If it fails, the constructor throws, the destructor does not run and
        // there is nothing to remove.
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "could not create the comparison folder");
        path_ = pattern;
    }
    ~JobFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and the first one destroyed would remove the folder under the
    // other.
    JobFolder(const JobFolder&) = delete;
    JobFolder& operator=(const JobFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Directories can carry the execute permission too, hence the regular file test. With the error
// code a missing path yields false and no exception.
bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

/// Kills and reaps the child, so no program outlives a job that gave up on it.
void stop(QProcess& process) {
    process.kill();
    process.waitForFinished(-1);
}

/// Starts the program with its arguments as a list (no shell sees them), with
/// nothing on its standard input and its output discarded, and waits for it
/// while watching the thread's cancellation and the deadline.
void runProgram(const SlideComparisonJob::Options& options, const QStringList& arguments) {
    Platform::checkCancellation();
    const auto token = Platform::currentCancellationToken();
    QProcess process;
    process.setProgram(QString::fromStdString(options.program.string()));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // This wait has no time limit of its own; the deadline is set only once the program has
    // started.
    if (!process.waitForStarted(-1))
        throw PreviewProgramError(PreviewProgramError::Kind::launchFailed, process.errorString().toStdString());

    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    // waitForFinished returns false both when 25 ms pass and when the process is already over, so
    // the state is tested first. Cancellation comes before the deadline: if both apply, the job
    // counts as cancelled.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(pollMilliseconds)) {
        if (token.isCancelled()) {
            stop(process);
            throw Platform::CancellationError();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            stop(process);
            throw PreviewProgramError(PreviewProgramError::Kind::timedOut, {});
        }
    }
    // A crash and a non-zero exit code are reported alike, as a slide that could not be rendered.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw PreviewProgramError(PreviewProgramError::Kind::fileReadCorruptFile,
                                  "exit status " + std::to_string(process.exitCode()));
}

}  // namespace

// The detail follows the sentence in parentheses, as in "The slide could not be rendered. (exit
// status 3)"; an empty detail leaves the sentence alone.
PreviewProgramError::PreviewProgramError(Kind kind, const std::string& detail)
    : std::runtime_error(detail.empty() ? describe(kind) : describe(kind) + " (" + detail + ")"), kind_(kind) {}

// A root or box that is not an object, or a "boxes" that is not an array, throws, so no partly
// filled metrics are returned. Boxes keep the report's order, which the pairing of repeated ids in
// ComparisonCounts relies on.
PageMetrics PageMetrics::decode(std::span<const std::uint8_t> json) {
    using namespace Platform::JSON;
    const auto root = parse(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));
    if (!root.is_object()) throw DecodingError("the report is not a JSON object");
    PageMetrics metrics;
    const auto& boxes = member(root, "boxes");
    if (!boxes.is_array()) throw DecodingError("\"boxes\" is not an array");
    for (const auto& box : boxes) {
        if (!box.is_object()) throw DecodingError("a box is not a JSON object");
        metrics.boxes.push_back(
            {decodeString(member(box, "id")), decodeInt(member(box, "lines")), decodeBool(member(box, "overflows"))});
    }
    metrics.notices = decodeInt(member(root, "notices"));
    return metrics;
}

// The first executable candidate wins, so a program right beside the application takes precedence
// over the installed one. The path is normalized as text, without resolving links on disk.
std::optional<std::filesystem::path> SlideComparisonJob::locateProgram(const std::filesystem::path& applicationFolder) {
    for (const auto& candidate : {applicationFolder / programName, applicationFolder / installedProgram})
        if (isExecutableFile(candidate)) return candidate.lexically_normal();
    return std::nullopt;
}

SlideComparisonJob SlideComparisonJob::standard() {
    const auto folder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    const auto program = locateProgram(folder);
    if (!program) throw PreviewProgramError(PreviewProgramError::Kind::notFound, {});
    return SlideComparisonJob(RepairServices::engine(), {*program, Options{}.timeout, Platform::temporaryFolder()});
}

SlideComparisonJob::SlideComparisonJob(RepairServices services, Options options)
    : services_(std::move(services)), options_(std::move(options)) {}

// Slide numbers start at 1 here. The fingerprint must be that of the file the plan was made for; a
// mismatch, or no fingerprint at all, throws before the plan is applied.
RenderedPair SlideComparisonJob::renderPair(const std::filesystem::path& original, std::int64_t slide,
                                            const PresentationModel::RepairPlan& plan,
                                            const std::string& fingerprint) const {
    Platform::checkCancellation();
    // Declared before the document and the renders, so the folder is removed after they are
    // finished with it, also when one of them throws.
    const JobFolder folder(options_.temporaryFolder);
    // Fixed names whatever the source's kind: the program reads the package, not the extension.
    const auto before = folder.path() / "before.pptx";
    const auto after = folder.path() / "after.pptx";
    Platform::copyNoReplace(original, before);
    // The copy is checked, not the original: whatever happens to the original after this point,
    // both renders come from the bytes that matched.
    const auto copied = services_.fingerprint(before);
    if (!copied || *copied != fingerprint) throw RepairFlowError::fileChangedSincePreview();
    {
        // The opened document goes before the renders start.
        const auto document = services_.open(before);
        document.write(plan, after);
    }
    auto first = renderSlide(slide, before, folder.path());
    auto second = renderSlide(slide, after, folder.path());
    return {std::move(first), std::move(second)};
}

RenderedPage SlideComparisonJob::renderSlide(std::int64_t slide, const std::filesystem::path& input,
                                             const std::filesystem::path& folder) const {
    // Appending to the full input name keeps the two renders apart: "before.pptx" gives
    // "before.pptx.png" with its report in "before.pptx.png.json".
    const auto output = folder / (input.filename().string() + ".png");
    // The program counts slides from 0, so slide 1 is passed as 0.
    runProgram(options_, {QString::fromStdString(input.string()), QString::number(slide - 1),
                          QString::fromStdString(output.string())});
    // The report is decoded before the image is loaded, so a malformed one fails without reading
    // the larger file. Both reads carry a size limit.
    auto report = Platform::readFile(output.string() + ".json", maximumReportBytes);
    auto metrics = PageMetrics::decode(report);
    return {Platform::readFile(output, maximumImageBytes), std::move(metrics)};
}

}  // namespace Tavolin
