#pragma once
// Everything one repair plan will do to a presentation, and what a save of a
// repaired copy did.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <PresentationModel/Coding.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterMerge.hpp>
#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/RepairEffect.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairRule.hpp>

namespace PresentationModel {

/// Where a typography site stands, in the terms the pages show places in: its
/// part, and the shape (by its cNvPr name) whose text holds it.
struct TypographySitePlace {
    /// A whole-part location.
    PresentationLocation location;
    std::optional<CanonicalText> shapeName;

    bool operator==(const TypographySitePlace&) const = default;
};

constexpr auto recordFields(std::type_identity<TypographySitePlace>) {
    return std::tuple{Field{"location", &TypographySitePlace::location},
                      Field{"shapeName", &TypographySitePlace::shapeName}};
}

/// Members start empty (the site lists absent), so a preview can be written
/// with designated initializers naming only what it holds.
struct RepairPreview {
    /// One per typography rule of the plan, in the plan's order.
    std::vector<RepairEffect> effects{};
    std::vector<ThemeEffect> themeEffects{};
    std::vector<LinkEffect> linkEffects{};
    std::vector<PropertyEffect> propertyEffects{};
    /// Masters removed outright, by master index.
    std::vector<MasterRemovalEffect> masterRemovalEffects{};
    /// Masters folded into another, by source master index; each carries its removal.
    std::vector<MasterMergeEffect> masterMergeEffects{};
    /// Hidden slides that become visible.
    std::vector<std::int64_t> revealedSlides{};
    std::vector<NormalizationSkip> normalizationSkips{};
    /// Absent when there are none.
    std::optional<std::vector<TypographySite>> typographySites{};
    /// Sites whose text role was left unclassified; absent when there are none.
    std::optional<std::vector<TypographySite>> unclassifiedSites{};
    std::vector<RepairExclusion> exclusions{};
    /// The place of every site of the two site lists; absent when both are.
    std::optional<std::map<TypographySite, TypographySitePlace>> sitePlaces{};

    /// The number of values the typography rules change.
    std::int64_t totalChanges() const;
    /// The number of theme slot changes.
    std::int64_t totalThemeSlots() const;
    /// Every master the repair removes: the outright removals, then the
    /// removal of each merge.
    std::vector<MasterRemovalEffect> removedMasters() const;
    /// Nothing that the summary counts would change. Normalization skips,
    /// sites and exclusions do not count.
    bool changesNothing() const;

    bool operator==(const RepairPreview&) const = default;
};

struct RepairReport {
    /// The preview of the pass that produced the written file.
    RepairPreview preview;
    /// The written file is an unchanged copy of the source.
    bool wasCopy = false;
    /// The parts whose text the typography rules changed, as whole-part locations.
    std::vector<PresentationLocation> changedParts;

    bool operator==(const RepairReport&) const = default;
};

constexpr auto recordFields(std::type_identity<RepairPreview>) {
    return std::tuple{Field{"effects", &RepairPreview::effects},
                      Field{"themeEffects", &RepairPreview::themeEffects},
                      Field{"linkEffects", &RepairPreview::linkEffects},
                      Field{"propertyEffects", &RepairPreview::propertyEffects},
                      Field{"masterRemovalEffects", &RepairPreview::masterRemovalEffects},
                      Field{"masterMergeEffects", &RepairPreview::masterMergeEffects},
                      Field{"revealedSlides", &RepairPreview::revealedSlides},
                      Field{"normalizationSkips", &RepairPreview::normalizationSkips},
                      Field{"typographySites", &RepairPreview::typographySites},
                      Field{"unclassifiedSites", &RepairPreview::unclassifiedSites},
                      Field{"exclusions", &RepairPreview::exclusions},
                      Field{"sitePlaces", &RepairPreview::sitePlaces}};
}

constexpr auto recordFields(std::type_identity<RepairReport>) {
    return std::tuple{Field{"preview", &RepairReport::preview}, Field{"wasCopy", &RepairReport::wasCopy},
                      Field{"changedParts", &RepairReport::changedParts}};
}

}  // namespace PresentationModel
