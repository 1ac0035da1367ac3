/*
 * Builds layout errors that carry a kind, a detail and a Japanese message made from the two.
 */
#include "Orvessa/PresentationModel/LayoutError.hpp"

namespace Orvessa::PresentationModel {
namespace {

std::string descriptionOf(LayoutError::Kind kind, const std::string& detail) {
    switch (kind) {
        case LayoutError::Kind::invalidGeometry:
            return "レイアウトの座標が不正です: " + detail;
        case LayoutError::Kind::limitExceeded:
            return "研究版の上限を超えました: " + detail;
        // Leaves the switch for the fixed text below, which does not include detail.
        case LayoutError::Kind::unsupportedFormat:
            break;
    }
    return "この研究版ではPPTXとPPTMを開けます。";
}

}  // namespace

// The base class is initialised before the members, so the message is built while detail still
// holds its text, before the move into detail_.
LayoutError::LayoutError(Kind kind, std::string detail)
    : std::runtime_error(descriptionOf(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

LayoutError LayoutError::invalidGeometry(std::string detail) {
    return LayoutError(Kind::invalidGeometry, std::move(detail));
}

LayoutError LayoutError::limitExceeded(std::string detail) {
    return LayoutError(Kind::limitExceeded, std::move(detail));
}

LayoutError LayoutError::unsupportedFormat() {
    return LayoutError(Kind::unsupportedFormat, {});
}

}  // namespace Orvessa::PresentationModel
