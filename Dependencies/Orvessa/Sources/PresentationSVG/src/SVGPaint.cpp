#include "SVGPaint.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <Orvessa/PresentationSVG/SVGImageError.hpp>
#include <Platform/Text.hpp>
#include <Platform/UTF8.hpp>

#include "SVGNumbers.hpp"

namespace Orvessa::PresentationSVG::SVGPaint {
namespace {

using PresentationModel::LayoutColor;

struct NamedColor {
    std::string_view name;
    std::string_view hex;
};

constexpr std::array<NamedColor, 21> namedColors{{
    {"black", "000000"},         {"white", "FFFFFF"},  {"red", "FF0000"},  {"green", "008000"},  {"blue", "0000FF"},
    {"yellow", "FFFF00"},        {"silver", "C0C0C0"}, {"cyan", "00FFFF"}, {"aqua", "00FFFF"},   {"magenta", "FF00FF"},
    {"fuchsia", "FF00FF"},       {"gray", "808080"},   {"grey", "808080"}, {"orange", "FFA500"}, {"maroon", "800000"},
    {"olive", "808000"},         {"lime", "00FF00"},   {"teal", "008080"}, {"navy", "000080"},   {"purple", "800080"},
    {"rebeccapurple", "663399"},
}};

constexpr const char* referenceNotice = "SVGのgradient・pattern・参照paintは未対応のため、その塗りを省略します。";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

LayoutColor hexColor(std::string_view digits) {
    const bool valid = (digits.size() == 3 || digits.size() == 4 || digits.size() == 6 || digits.size() == 8) &&
                       std::all_of(digits.begin(), digits.end(), isHexDigit);
    if (!valid) throw SVGImageError::invalidGeometry("color");
    std::string full;
    if (digits.size() <= 4) {
        for (char c : digits) full.append(2, c);
    } else {
        full = digits;
    }
    const double alpha = full.size() == 8 ? std::stoi(full.substr(6, 2), nullptr, 16) / 255.0 : 1.0;
    return LayoutColor::fromHex(std::string_view(full).substr(0, 6), alpha);
}

std::vector<std::string> rgbPieces(std::string_view inner) {
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t offset = 0; offset <= inner.size();) {
        const bool atEnd = offset == inner.size();
        const Platform::UTF8::Decoded decoded =
            atEnd ? Platform::UTF8::Decoded{U' ', 1, true} : Platform::UTF8::decodeScalar(inner, offset);
        const bool separates =
            decoded.scalar == U',' || decoded.scalar == U'/' || isWhiteSpaceOrLineBreak(decoded.scalar);
        if (separates) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.append(inner.substr(offset, decoded.length));
        }
        offset += decoded.length;
    }
    return pieces;
}

LayoutColor rgbColor(std::string_view value) {
    if (!value.ends_with(')')) throw SVGImageError::invalidGeometry("rgb");
    const std::size_t open = value.find('(');
    const std::vector<std::string> pieces = rgbPieces(value.substr(open + 1, value.size() - 1 - (open + 1)));
    if (pieces.size() != 3 && pieces.size() != 4) throw SVGImageError::invalidGeometry("rgb");
    std::array<double, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::string_view piece = pieces[i];
        const bool percentage = piece.ends_with('%');
        if (percentage) piece.remove_suffix(1);
        const double number = SVGNumbers::single(piece);
        channels[i] = std::clamp(percentage ? number / 100 : number / 255, 0.0, 1.0);
    }
    const double alpha = pieces.size() == 4 ? scalarOpacity(pieces[3]) : 1.0;
    return {channels[0], channels[1], channels[2], alpha};
}

}  // namespace

std::optional<LayoutColor> paint(std::string_view text, const std::optional<LayoutColor>& current,
                                 SVGNotices& notices) {
    const std::string value = Platform::lowercased(trimmedWhiteSpace(text));
    if (value == "none") return std::nullopt;
    if (value == "currentcolor") return current;
    if (value.starts_with("url(")) {
        notices.add(referenceNotice, true);
        return std::nullopt;
    }
    if (value == "transparent") return LayoutColor{0, 0, 0, 0};
    if (value.starts_with('#')) return hexColor(std::string_view(value).substr(1));
    if (value.starts_with("rgb(") || value.starts_with("rgba(")) return rgbColor(value);
    for (const NamedColor& named : namedColors) {
        if (value == named.name) return LayoutColor::fromHex(named.hex, 1);
    }
    notices.add("SVGの未対応色（" + std::string(text) + "）は塗りを省略します。", true);
    return std::nullopt;
}

double scalarOpacity(std::string_view text) {
    std::string_view value = trimmedWhiteSpace(text);
    const bool percentage = value.ends_with('%');
    if (percentage) value.remove_suffix(1);
    const double number = SVGNumbers::single(value);
    return std::clamp(percentage ? number / 100 : number, 0.0, 1.0);
}

}  // namespace Orvessa::PresentationSVG::SVGPaint
