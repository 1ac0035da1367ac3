#pragma once
// The mapping of the bulk typography sheet: the deck's text is split into nine
// cells (text role × script), and a draft maps cells to a destination font or
// to a proofing language, optionally only for text that uses one source font.
// Also the labels the sheet and the repair pages show for these values.
//
// The encoded form is that of the saved mappings ("typographyPresets"): a map
// keyed by cells is an array alternating cell and value.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <PresentationModel/Coding.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <Tavolin/RepairPage.hpp>
#include <Themes/LanguageTag.hpp>

namespace Tavolin {

struct TypographyCell {
    PresentationModel::TypographyRole role{};
    PresentationModel::TypographyScript script{};

    /// The nine cells, role-major: heading, body, other, each with western, japanese, other.
    /// Every walk over all cells uses this order.
    static const std::array<TypographyCell, 9>& allCells();

    auto operator<=>(const TypographyCell&) const = default;
};

struct TypographyDraft {
    /// Destination font per mapped cell; a cell without an entry keeps its fonts.
    std::map<TypographyCell, PresentationModel::FontDestination> fonts;
    /// Destination language per mapped cell; a cell without an entry keeps its tags.
    std::map<TypographyCell, Themes::LanguageTag> languages;
    /// When set, the font mappings apply only to text that uses this font now.
    std::optional<PresentationModel::FontDestination> source;

    /// Per cell in `TypographyCell::allCells` order, its bulkFont rule (with the
    /// draft's source) and then its bulkLanguage rule, for the cells that have
    /// them. Nothing is filtered or trimmed; an empty draft gives no rule.
    std::vector<PresentationModel::RepairRule> rules() const;

    bool operator==(const TypographyDraft&) const = default;
};

/// "Headings", "Body", "Unclassified text".
std::string label(PresentationModel::TypographyRole role);
/// Fonts: "Latin", "Japanese", "Other scripts"; languages: "English" for western.
std::string label(PresentationModel::TypographyScript script, TypographyEditor editor);
/// A named font's own name, else "Theme headings font" or "Theme body font".
std::string label(const PresentationModel::FontDestination& destination);

PresentationModel::JSONValue encodeJSON(const TypographyCell& cell);
PresentationModel::JSONValue encodeJSON(const TypographyDraft& draft);

}  // namespace Tavolin

/// Decoding throws Platform::JSON::DecodingError on any other shape.
template <>
Tavolin::TypographyCell PresentationModel::decodeJSON<Tavolin::TypographyCell>(const JSONValue& json);
template <>
Tavolin::TypographyDraft PresentationModel::decodeJSON<Tavolin::TypographyDraft>(const JSONValue& json);

template <>
struct std::hash<Tavolin::TypographyCell> {
    std::size_t operator()(const Tavolin::TypographyCell& cell) const {
        return static_cast<std::size_t>(cell.role) * 3 + static_cast<std::size_t>(cell.script);
    }
};
