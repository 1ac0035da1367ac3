#pragma once
// The number a slide shows: its position in the presentation's slide list
// (hidden slides included) counted from the presentation's first slide number.
// The presentation's own slideNumber(for:) answers through it.
#include <cstdint>
#include <optional>
#include <span>

#include <SlideCore/CanonicalText.hpp>

namespace SlideCore {

/// `slideIDs` in presentation order; `firstSlideNumber` absent means 1.
/// Throws SlideError::invalidModel when no slide or several slides have the
/// id, and when the number does not fit a signed 64-bit integer.
std::int64_t slideNumber(const CanonicalText& slideID, std::span<const CanonicalText> slideIDs,
                         std::optional<std::int64_t> firstSlideNumber);

}  // namespace SlideCore
