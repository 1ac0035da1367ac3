/*
 * Compares, orders and hashes text by canonical equivalence instead of by bytes. The three must
 * agree: texts that compare equal have to hash alike, or a hashed container could hold both.
 */
#include "SlideCore/CanonicalText.hpp"

#include <Platform/Text.hpp>

namespace SlideCore {

bool operator==(const CanonicalText& a, const CanonicalText& b) {
    return Platform::canonicallyEqual(a.text_, b.text_);
}

// The ordering is weak because two equivalent texts may still differ in their stored bytes.
std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b) {
    return Platform::canonicalCompare(a.text_, b.text_) <=> 0;
}

}  // namespace SlideCore

std::size_t std::hash<SlideCore::CanonicalText>::operator()(const SlideCore::CanonicalText& text) const {
    return Platform::canonicalHash(text.str());
}
