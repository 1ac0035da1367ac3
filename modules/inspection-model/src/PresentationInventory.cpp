#include "PresentationModel/PresentationInventory.hpp"

#include <Platform/Text.hpp>

#include "CodingSupport.hpp"

namespace PresentationModel {
namespace {

/// A window of the text wide enough to hold the preview in all but odd cases
/// (very long clusters), so a huge run is not walked to its end.
constexpr std::size_t previewWindowBytes = 4096;

std::string_view leadingWindow(std::string_view text) {
    if (text.size() <= previewWindowBytes) return text;
    std::size_t end = previewWindowBytes;
    // Do not split a UTF-8 sequence: step back over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::optional<CanonicalText> makePreviewText(std::string_view runText) {
    if (runText.empty()) return std::nullopt;
    const std::string_view window = leadingWindow(runText);
    // Within the window, the first 80 cluster boundaries are those of the whole
    // text as long as a further cluster starts inside the window.
    if (window.size() < runText.size() && Platform::graphemeCount(window) > previewTextLength) {
        return CanonicalText(Platform::graphemePrefix(window, previewTextLength));
    }
    return CanonicalText(Platform::graphemePrefix(runText, previewTextLength));
}

template struct Coder<FontOccurrence>;
template struct Coder<LanguageOccurrence>;
template struct Coder<ColorOccurrence>;
template struct Coder<PresentationInventory>;

}  // namespace PresentationModel

using namespace PresentationModel;
