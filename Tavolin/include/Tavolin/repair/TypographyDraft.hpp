#pragma once
// The mapping of the bulk typography sheet: per text role and script, the font
// or the proofing language to use, and the font to replace (all text when none).
#include <compare>
#include <map>
#include <optional>

#include <PresentationModel/RepairRule.hpp>
#include <Themes/LanguageTag.hpp>

namespace Tavolin {

struct TypographyCell {
    PresentationModel::TypographyRole role{};
    PresentationModel::TypographyScript script{};

    auto operator<=>(const TypographyCell&) const = default;
};

struct TypographyDraft {
    std::map<TypographyCell, PresentationModel::FontDestination> fonts;
    std::map<TypographyCell, Themes::LanguageTag> languages;
    std::optional<PresentationModel::FontDestination> source;

    bool operator==(const TypographyDraft&) const = default;
};

}  // namespace Tavolin
