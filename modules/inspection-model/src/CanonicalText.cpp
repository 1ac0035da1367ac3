#include "PresentationModel/CanonicalText.hpp"

#include <Platform/Text.hpp>

namespace PresentationModel {

bool operator==(const CanonicalText& a, const CanonicalText& b) {
    return Platform::canonicallyEqual(a.text_, b.text_);
}

std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b) {
    const int order = Platform::canonicalCompare(a.text_, b.text_);
    if (order < 0) return std::weak_ordering::less;
    if (order > 0) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::CanonicalText>::operator()(
    const PresentationModel::CanonicalText& text) const {
    return Platform::canonicalHash(text.str());
}
