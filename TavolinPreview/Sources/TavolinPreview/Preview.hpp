#pragma once
// The preview program's body: lays a presentation out, renders one slide to a
// PNG image and writes, beside it, a JSON report of the notices and the
// slide's text boxes. The app starts the program once per slide image with
// three arguments (input, zero-based slide index, output PNG path) and reads
// only its exit status and the two files.
//
// One run handles one slide of one file and keeps nothing. It reads no
// configuration, environment or standard input, runs nothing from the file,
// and writes only the PNG and, after it, the report at the output path with
// ".json" appended, each atomically. Any failure throws; a failure before the
// PNG is written leaves no file, one while writing the report leaves the new
// PNG, so callers must take the exit status as the sign of success.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutEngine.hpp>
#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/TavolinTextMetrics.hpp>

namespace TavolinPreview {

/// The program's own refusals, worded for the person reading standard error.
class PreviewError : public std::runtime_error {
public:
    enum class Kind {
        /// Not exactly three arguments, or a slide index that is not a decimal integer.
        invalidArguments,
        /// The slide index is negative or not less than the number of slides.
        slideOutOfRange,
        /// The system refused to read the input file.
        unreadableInput,
        /// The system refused to write the image or the report.
        unwritableOutput,
    };

    explicit PreviewError(Kind kind);
    /// For unreadableInput and unwritableOutput: the file and the system's reason.
    PreviewError(Kind kind, const std::filesystem::path& file, std::error_code reason);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

namespace Preview {

struct Arguments {
    /// Absolute: a relative path is taken from the current directory.
    std::filesystem::path input;
    std::int64_t slideIndex = 0;
    /// The argument's text, to which the report's ".json" is appended.
    std::string output;
};

/// The whole argument vector, program path first: exactly four entries, the
/// index an optional "+" or "-" and ASCII digits only, within 64 bits.
/// Throws PreviewError(invalidArguments).
Arguments parseArguments(const std::vector<std::string>& arguments);

/// The options every run lays out under: 64 MiB of pictures, 100,000 nodes,
/// a file of 128 MiB, fields evaluated at 1970-01-01 00:00 UTC in "ja_JP" and
/// the system's time zone.
Orvessa::PresentationLayout::LayoutOptions layoutOptions();

/// Output pixels per point: the longer side becomes 1280 pixels, but a slide
/// is never drawn at more than twice its size.
double scale(Orvessa::PresentationModel::LayoutSize slideSize);

struct Report {
    /// The document's notices, plus the slide's, plus the render's.
    std::int64_t notices = 0;
    std::vector<Orvessa::PresentationRendering::TavolinTextMetrics::Box> boxes;
};

/// Compact JSON: {"notices": n, "boxes": [{"id", "lines", "overflows"}, …]}.
std::string encodeReport(const Report& report);

/// Lays the whole input out under the options.
using DocumentOpener = std::function<Orvessa::PresentationModel::LayoutDocument(
    const std::filesystem::path&, const Orvessa::PresentationLayout::LayoutOptions&)>;

/// Lays out the slide at an index of the input: a document whose `slides`
/// holds that one slide, or absent when the input has no slide there. The
/// layout engine's `openSlide` is one: it lays out that slide from its own
/// parts and reads the other slides beside it for the notices alone.
using SlideOpener = std::function<std::optional<Orvessa::PresentationModel::LayoutDocument>(
    const std::filesystem::path&, std::int64_t, const Orvessa::PresentationLayout::LayoutOptions&)>;

/// A slide opener whose whole-file notices may still be read when it returns:
/// the program's is the layout engine's `startSlide`, and the slide is drawn
/// while the other slides are read.
using SlideStarter = std::function<std::optional<Orvessa::PresentationLayout::SlideOpening>(
    const std::filesystem::path&, std::int64_t, const Orvessa::PresentationLayout::LayoutOptions&)>;

/// A slide opener that lays the whole document out and keeps the one slide.
SlideOpener slideOf(DocumentOpener open);

/// One run, given the argument vector (program path first). The arguments are
/// checked before `open` is called; an index out of range is reported only
/// once the opener has had its say. Throws PreviewError (also for a file the
/// system will not read or write), the opener's other errors and RenderError.
void run(const std::vector<std::string>& arguments, const SlideStarter& start);
void run(const std::vector<std::string>& arguments, const SlideOpener& open);
void run(const std::vector<std::string>& arguments, const DocumentOpener& open);

}  // namespace Preview
}  // namespace TavolinPreview
