#pragma once
// How a deck is built, as shown: its slide masters in presentation order, each master's
// layouts, and the slides that use each layout.
#include <cstdint>
#include <optional>
#include <vector>

#include <PresentationModel/CanonicalText.hpp>

namespace PresentationModel {

struct LayoutOutline {
    /// Counted from 1 across the whole deck.
    std::int64_t layoutIndex = 0;
    /// The layout's cSld name when present and not empty.
    std::optional<CanonicalText> name;
    /// The sldLayout type (for example "title" or "obj") when present and not empty.
    std::optional<CanonicalText> type;
    /// Ascending.
    std::vector<std::int64_t> slideNumbers;

    bool operator==(const LayoutOutline&) const = default;
};

struct MasterOutline {
    /// Counted from 1 in the presentation's master order.
    std::int64_t masterIndex = 0;
    /// The master's cSld name when present and not empty.
    std::optional<CanonicalText> name;
    CanonicalText themeName;
    bool isPreserved = false;
    /// Another master of the deck refers to the same theme part.
    bool sharesTheme = false;
    std::vector<LayoutOutline> layouts;

    /// `name` when present, else the theme's name.
    const CanonicalText& displayName() const { return name ? *name : themeName; }

    bool operator==(const MasterOutline&) const = default;
};

}  // namespace PresentationModel
