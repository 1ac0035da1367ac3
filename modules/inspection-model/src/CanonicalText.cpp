#include "PresentationModel/CanonicalText.hpp"

namespace PresentationModel {

using Text = Themes::CanonicalText<CanonicalText>;

// Out of line: inlined into callers' optionals, GCC 12 reports false
// "maybe uninitialized" warnings.
bool operator==(const CanonicalText& a, const CanonicalText& b) {
    return static_cast<const Text&>(a) == static_cast<const Text&>(b);
}

std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b) {
    return static_cast<const Text&>(a) <=> static_cast<const Text&>(b);
}

}  // namespace PresentationModel
