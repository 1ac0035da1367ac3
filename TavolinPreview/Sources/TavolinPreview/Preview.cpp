#include "TavolinPreview/Preview.hpp"

#include <algorithm>
#include <array>
#include <future>

#include <nlohmann/json.hpp>

#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>
#include <Orvessa/PresentationRendering/FontCatalog.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>
#include <Platform/Files.hpp>
#include <Platform/Memory.hpp>
#include <Platform/Numbers.hpp>
#include <Platform/Tasks.hpp>

namespace TavolinPreview {

namespace {

using Orvessa::PresentationModel::LayoutDocument;
using Orvessa::PresentationModel::LayoutSlide;
namespace Rendering = Orvessa::PresentationRendering;

constexpr std::size_t argumentCount = 4;  // the program path and three arguments
constexpr double longerSidePixels = 1280;
constexpr double largestScale = 2;
// From this many parts a deck's read makes enough small blocks on the main thread for its heap
// to take large pages: the first use of small ones then costs more than the memory large ones
// add. A deck of a few dozen slides has a hundred parts or fewer; one of hundreds, several hundred.
constexpr std::size_t manyParts = 256;
// The slide image of a widescreen (16:9) deck, the usual shape: 1280 × 720 pixels of 4 bytes.
constexpr auto widescreenImageBytes =
    static_cast<std::size_t>(longerSidePixels) * static_cast<std::size_t>(longerSidePixels * 9 / 16) * 4;

const char* description(PreviewError::Kind kind) {
    switch (kind) {
        case PreviewError::Kind::invalidArguments:
            return "引数が不正です。入力ファイル、0から始まるスライド番号、出力PNGのパスを指定してください。";
        case PreviewError::Kind::slideOutOfRange:
            return "指定したスライド番号のスライドがありません。";
        case PreviewError::Kind::unreadableInput:
            return "入力ファイルを読めません: ";
        case PreviewError::Kind::unwritableOutput:
            return "出力ファイルを書けません: ";
    }
    return "";
}

// The system's reason for a refused file operation, in the program's language.
std::string reasonText(std::error_code reason) {
    if (reason.category() != std::generic_category() && reason.category() != std::system_category()) {
        return "原因不明のエラー";
    }
    switch (static_cast<std::errc>(reason.value())) {
        case std::errc::no_such_file_or_directory:
            return "ファイルまたはフォルダーがありません";
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
            return "アクセスが許可されていません";
        case std::errc::is_a_directory:
            return "フォルダーです";
        case std::errc::not_a_directory:
            return "パスの途中にフォルダーでないものがあります";
        case std::errc::filename_too_long:
            return "パスが長すぎます";
        case std::errc::too_many_symbolic_link_levels:
            return "シンボリックリンクが循環しています";
        case std::errc::no_space_on_device:
            return "ディスクの空きが足りません";
        case std::errc::read_only_file_system:
            return "読み取り専用の場所です";
        case std::errc::io_error:
            return "入出力エラーが起きました";
        default:
            return "システムエラー " + std::to_string(reason.value());
    }
}

// Runs a file operation, rewording the system's refusal.
template <class Operation>
auto reworded(PreviewError::Kind kind, const std::filesystem::path& file, Operation operation) {
    try {
        return operation();
    } catch (const std::system_error& error) {
        throw PreviewError(kind, file, error.code());
    }
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What every preview reads besides the deck, opened on workers while this thread reads
// the deck: the font catalogue, which nearly every slide's text needs, and the preset
// shapes' definitions, which laying out any preset shape needs. Each takes milliseconds.
// A failure stays in its future, which is only waited on: the slide's own use asks again
// and reports it.
class ResourcesOpening {
public:
    ResourcesOpening() {
        opening_[0] = Platform::runOnPool([] { (void)Rendering::FontCatalog::systemFont(std::nullopt, 12); });
        opening_[1] =
            Platform::runOnPool([] { (void)Orvessa::PresentationLayout::DrawingPresetDefinitions::shared(); });
    }
    ResourcesOpening(const ResourcesOpening&) = delete;
    ResourcesOpening& operator=(const ResourcesOpening&) = delete;
    // Whichever way the preview ends, the workers are done with them first.
    ~ResourcesOpening() {
        for (const std::future<void>& opening : opening_) opening.wait();
    }

private:
    std::array<std::future<void>, 2> opening_;
};

}  // namespace

PreviewError::PreviewError(Kind kind) : std::runtime_error(description(kind)), kind_(kind) {}

PreviewError::PreviewError(Kind kind, const std::filesystem::path& file, std::error_code reason)
    : std::runtime_error(description(kind) + file.string() + " (" + reasonText(reason) + ")"), kind_(kind) {}

namespace Preview {

Arguments parseArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() != argumentCount) throw PreviewError(PreviewError::Kind::invalidArguments);
    // An optional sign and ASCII digits, nothing else, within 64 bits.
    const std::optional<std::int64_t> index = Platform::parseInt64(arguments[2]);
    if (!index) throw PreviewError(PreviewError::Kind::invalidArguments);
    return {std::filesystem::absolute(arguments[1]), *index, arguments[3]};
}

Orvessa::PresentationLayout::LayoutOptions layoutOptions() {
    return {
        .maxAssetBytes = 64 * 1024 * 1024,
        .maxNodes = 100'000,
        .maxFileBytes = 128 * 1024 * 1024,
        .fieldDate = 0,
        .fieldLocaleIdentifier = "ja_JP",
        // The system's, looked up only for a slide with a date field.
        .fieldTimeZoneIdentifier = std::nullopt,
    };
}

double scale(Orvessa::PresentationModel::LayoutSize slideSize) {
    return std::min(longerSidePixels / std::max(slideSize.width, slideSize.height), largestScale);
}

std::string encodeReport(const Report& report) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["notices"] = report.notices;
    json["boxes"] = nlohmann::ordered_json::array();
    for (const auto& box : report.boxes) json["boxes"].push_back(Rendering::TavolinTextMetrics::encodeJSON(box));
    return json.dump();
}

SlideOpener slideOf(DocumentOpener open) {
    return [open = std::move(open)](
               const std::filesystem::path& input, std::int64_t index,
               const Orvessa::PresentationLayout::LayoutOptions& options) -> std::optional<LayoutDocument> {
        LayoutDocument document = open(input, options);
        if (index < 0 || static_cast<std::uint64_t>(index) >= document.slides.size()) return std::nullopt;
        LayoutSlide slide = std::move(document.slides[static_cast<std::size_t>(index)]);
        document.slides = {std::move(slide)};
        return document;
    };
}

void run(const std::vector<std::string>& arguments, const DocumentOpener& open) {
    run(arguments, slideOf(open));
}

void run(const std::vector<std::string>& arguments, const SlideOpener& open) {
    run(arguments, SlideStarter([&open](const std::filesystem::path& input, std::int64_t index,
                                        const Orvessa::PresentationLayout::LayoutOptions& options)
                                    -> std::optional<Orvessa::PresentationLayout::SlideOpening> {
            std::optional<LayoutDocument> document = open(input, index, options);
            if (!document) return std::nullopt;
            return Orvessa::PresentationLayout::SlideOpening(std::move(*document), {});
        }));
}

void run(const std::vector<std::string>& arguments, const SlideStarter& start) {
    const Arguments parsed = parseArguments(arguments);
    // The slide's read, layout and drawing are what the preview waits on: what they hand to
    // the pool (the resources below, the pictures' decodes, the PNG's strips) goes before the
    // whole file's notices, which are read in the background meanwhile.
    const Platform::UrgentWork urgent;
    const ResourcesOpening resources;
    // While this thread reads the deck, a worker readies the slide image's memory: its
    // pages' first writes would otherwise hold up the drawing.
    Platform::LargePageBuffer::readyAhead(widescreenImageBytes);
    // The slide's pictures start decoding as the layout meets them, not when drawing does.
    Rendering::PicturesDecodedAhead picturesAhead;
    Orvessa::PresentationLayout::LayoutOptions options = layoutOptions();
    // A deck of hundreds of parts makes megabytes of small blocks on this thread as it is read.
    options.packageOpened = [](std::size_t partCount) {
        if (partCount >= manyParts) Platform::growMainHeapInLargePages();
    };
    options.pictureShown = [&picturesAhead](const std::string& assetKey,
                                            const Orvessa::PresentationModel::SharedBytes& bytes) {
        picturesAhead.start(assetKey, bytes);
    };
    std::optional<Orvessa::PresentationLayout::SlideOpening> opening =
        reworded(PreviewError::Kind::unreadableInput, parsed.input,
                 [&] { return start(parsed.input, parsed.slideIndex, options); });
    if (!opening || opening->document.slides.size() != 1) throw PreviewError(PreviewError::Kind::slideOutOfRange);
    const LayoutDocument* const document = &opening->document;
    const LayoutSlide& slide = document->slides.front();
    const Rendering::RenderedSlide rendered = Rendering::SlideRenderer::png(
        slide, document->assets, scale(slide.size),
        Rendering::RenderOptions{Rendering::TextLayoutPolicy::preserveLayout}, picturesAhead);
    // A preview is made again whenever it is wanted: its reader must never see half
    // a file, which the rename gives, but waiting for the disk buys nothing.
    reworded(PreviewError::Kind::unwritableOutput, parsed.output,
             [&] { Platform::writeFileAtomically(parsed.output, rendered.png, Platform::Durability::unsynced); });

    // The text boxes are measured while the whole file's notices may still be read on the
    // workers: those of a deck of hundreds of slides end after the drawing does.
    std::vector<Rendering::TavolinTextMetrics::Box> boxes = Rendering::TavolinTextMetrics::measure(slide);
    opening->finish();
    const Report report{
        static_cast<std::int64_t>(document->notices.size() + slide.notices.size() + rendered.notices.size()),
        std::move(boxes)};
    const std::string reportPath = parsed.output + ".json";
    reworded(PreviewError::Kind::unwritableOutput, reportPath, [&] {
        Platform::writeFileAtomically(reportPath, bytesOf(encodeReport(report)), Platform::Durability::unsynced);
    });
}

}  // namespace Preview
}  // namespace TavolinPreview
