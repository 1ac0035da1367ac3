#pragma once
// The slide masters of a presentation with their layouts and the slides that
// use them. Masters, layouts and slides are numbered from 1 across the
// presentation: masters in master-list order, layouts master by master in the
// order of each master's layout relationships, slides in slide-list order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

struct LayoutOutline {
    std::int64_t layoutIndex = 0;
    /// The layout's non-empty `cSld` name.
    std::optional<CanonicalText> name;
    /// The layout's non-empty `type` (for example title or obj).
    std::optional<CanonicalText> type;
    /// The slides using this layout, ascending.
    std::vector<std::int64_t> slideNumbers;

    /// `name` when present (even empty), else `type`, else the empty text.
    std::string displayName() const;

    bool operator==(const LayoutOutline&) const = default;
};

/// How a destination layout was found for a moved slide.
enum class LayoutMatch { layoutType, name, fallback, chosen };

constexpr std::array<std::pair<LayoutMatch, std::string_view>, 4> enumerationCases(LayoutMatch) {
    return {{{LayoutMatch::layoutType, "layoutType"},
             {LayoutMatch::name, "name"},
             {LayoutMatch::fallback, "fallback"},
             {LayoutMatch::chosen, "chosen"}}};
}

struct LayoutDestination {
    LayoutOutline layout;
    LayoutMatch match{};

    bool operator==(const LayoutDestination&) const = default;
};

struct MasterOutline {
    std::int64_t masterIndex = 0;
    /// The master's non-empty `cSld` name.
    std::optional<CanonicalText> name;
    CanonicalText themeName;
    /// The master carries `preserve` "1" or "true" (any letter case).
    bool isPreserved = false;
    /// Another master refers to the same theme part.
    bool sharesTheme = false;
    /// A layout already listed under an earlier master is not listed again.
    std::vector<LayoutOutline> layouts;
    /// A part of this master (the master or a layout) that a part outside it
    /// refers to, so the master cannot be removed on its own; looked for only
    /// in unused masters, the only ones a removal is offered for.
    std::optional<CanonicalText> referredPart{};

    /// `name` when present, else the theme's name.
    std::string displayName() const;
    /// The slide numbers of all layouts, ascending; duplicates stay.
    std::vector<std::int64_t> slideNumbers() const;
    /// No slide uses any of the layouts.
    bool isUnused() const;
    /// Where a slide on `source` (a layout of another master) lands on this
    /// master: the first layout of the same type, else the first of the same
    /// name, else the first layout. Nothing when this master has no layouts.
    std::optional<LayoutDestination> automaticDestination(const LayoutOutline& source) const;

    bool operator==(const MasterOutline&) const = default;
};

constexpr auto recordFields(std::type_identity<LayoutOutline>) {
    return std::tuple{Field{"layoutIndex", &LayoutOutline::layoutIndex}, Field{"name", &LayoutOutline::name},
                      Field{"type", &LayoutOutline::type}, Field{"slideNumbers", &LayoutOutline::slideNumbers}};
}

constexpr auto recordFields(std::type_identity<MasterOutline>) {
    return std::tuple{
        Field{"masterIndex", &MasterOutline::masterIndex},  Field{"name", &MasterOutline::name},
        Field{"themeName", &MasterOutline::themeName},      Field{"isPreserved", &MasterOutline::isPreserved},
        Field{"sharesTheme", &MasterOutline::sharesTheme},  Field{"layouts", &MasterOutline::layouts},
        Field{"referredPart", &MasterOutline::referredPart}};
}

}  // namespace PresentationModel
