#pragma once
// Everything the user has chosen to change in one presentation. Equality of
// plans tells whether the plan is still the one that was previewed.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterMerge.hpp>
#include <PresentationModel/RepairRule.hpp>

namespace PresentationModel {

struct ThemeChange {
    /// The slide master whose theme changes, from 1.
    std::int64_t masterIndex = 0;
    /// Replaces the theme's font scheme; absent keeps it.
    std::optional<Themes::ThemeFontScheme> fonts;
    /// Replaces the theme's color scheme; absent keeps it.
    std::optional<Themes::ThemeColorScheme> colors;

    bool operator==(const ThemeChange&) const = default;
};

/// One attribute value of typography in a part's XML. Meaningful only for the
/// package content it was read from.
struct TypographySite {
    /// The path of the package part.
    CanonicalText part;
    /// Byte offset of the first byte of the attribute's value in the part.
    std::int64_t offset = 0;
    /// The value as read, character references decoded.
    CanonicalText original;
    /// The attribute's qualified name as written (for example typeface or lang).
    CanonicalText attribute;

    friend bool operator==(const TypographySite&, const TypographySite&) = default;
    friend std::weak_ordering operator<=>(const TypographySite&, const TypographySite&) = default;
};

/// Members start empty (the optional ones absent), so a plan can be written
/// with designated initializers naming only what it holds.
struct RepairPlan {
    /// Places the typography rules leave alone; absent when nothing is excluded.
    std::optional<std::set<TypographySite>> excludedTypographySites{};
    /// Places whose role the user set by hand; absent when there is none.
    std::optional<std::map<TypographySite, TypographyRole>> roleOverrides{};
    std::vector<RepairRule> rules{};
    std::vector<ThemeChange> themeChanges{};
    std::vector<LinkChange> linkChanges{};
    std::vector<DocumentPropertyChange> propertyChanges{};
    /// Masters to remove, from 1.
    std::vector<std::int64_t> masterRemovals{};
    std::vector<MasterMerge> masterMerges{};
    /// Hidden slides to show again, by slide number.
    std::vector<std::int64_t> slidesToReveal{};

    /// Nothing to change. Exclusions and role overrides alone change nothing.
    bool isEmpty() const;

    bool operator==(const RepairPlan&) const = default;
};

constexpr auto recordFields(std::type_identity<ThemeChange>) {
    return std::tuple{Field{"masterIndex", &ThemeChange::masterIndex}, Field{"fonts", &ThemeChange::fonts},
                      Field{"colors", &ThemeChange::colors}};
}

constexpr auto recordFields(std::type_identity<TypographySite>) {
    return std::tuple{Field{"part", &TypographySite::part}, Field{"offset", &TypographySite::offset},
                      Field{"original", &TypographySite::original}, Field{"attribute", &TypographySite::attribute}};
}

constexpr auto recordFields(std::type_identity<RepairPlan>) {
    return std::tuple{Field{"excludedTypographySites", &RepairPlan::excludedTypographySites},
                      Field{"roleOverrides", &RepairPlan::roleOverrides},
                      Field{"rules", &RepairPlan::rules},
                      Field{"themeChanges", &RepairPlan::themeChanges},
                      Field{"linkChanges", &RepairPlan::linkChanges},
                      Field{"propertyChanges", &RepairPlan::propertyChanges},
                      Field{"masterRemovals", &RepairPlan::masterRemovals},
                      Field{"masterMerges", &RepairPlan::masterMerges},
                      Field{"slidesToReveal", &RepairPlan::slidesToReveal}};
}

}  // namespace PresentationModel
