#pragma once
// Turns the typography rules of a repair plan into byte-range patches for one XML part. Nothing is
// parsed into a tree and nothing is written: the part is walked with the byte-level tokenizer and
// every patch replaces one attribute value (typeface, lang, altLang), so all other bytes stay as
// they were. Element names are matched as written, prefix included ("a:latin", "p:ph"), unlike
// the inventory's collectors, which match local names. Pure and reentrant.
#include <OOXMLCore/ByteRange.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>
#include <OOXMLCore/XMLPatcher.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RepairEngine {

// The outcome for one part.
struct PartResult {
    // The typography walk's patches in document order, then those of the explicit and
    // normalisation rules in the order they were made.
    std::vector<OOXMLCore::XMLPatch> patches;
    // The position in plan.rules of the rule that made each patch, parallel to `patches`.
    std::vector<std::size_t> patchRules;
    // One entry per rule of the plan: how many values that rule changed in this part.
    std::vector<std::int64_t> counts;
    // One entry per patch made by a bulk rule, in the order made.
    std::vector<PresentationModel::TypographySite> sites;
    // Every candidate of the walk whose role came out as other (before overrides), in document order.
    std::vector<PresentationModel::TypographySite> unclassified;
    // The cNvPr name of the shape around each site of `sites` and `unclassified`, by the site's
    // offset; sites outside a named shape have none.
    std::map<std::int64_t, std::string> shapeNames;
    // Each with count 1, in the order met; the caller merges equal ones.
    std::vector<PresentationModel::NormalizationSkip> skips;

    friend bool operator==(const PartResult&, const PartResult&) = default;
};

// Placeholder index text ("0" when a placeholder has none) to typography role.
using PlaceholderRoles = std::map<std::string, PresentationModel::TypographyRole, std::less<>>;

// The patches of every rule of the plan for one part. `theme` is the font scheme governing the
// part; `within`, when given, limits changes to values starting inside it; `inherited` holds
// the roles of the slide layout's placeholders. A value that a bulk rule changes is left to it:
// an individual font or language rule that reaches the same value skips it as already being
// replaced, as normalisation does, since the bulk rules come first in the plan and in its review.
// Throws the tokenizer's OOXMLError for malformed XML, and
// PresentationThemeError::validationFailed when a value of the plan cannot be written into XML or
// when two rules of the plan still change the same value.
PartResult patches(const PresentationModel::RepairPlan& plan, std::span<const std::uint8_t> data,
                   const std::string& partPath, const std::optional<Themes::ThemeFontScheme>& theme,
                   const std::optional<OOXMLCore::ByteRange>& within, const PlaceholderRoles& inherited);

// The role of each placeholder index of a layout; an index given two different roles is other.
PlaceholderRoles placeholderRoles(std::span<const std::uint8_t> data, const std::string& partPath);

struct AppliedPart {
    std::optional<std::vector<std::uint8_t>> data;  // absent when nothing changed
    std::vector<std::int64_t> counts;
    std::vector<PresentationModel::NormalizationSkip> skips;
};

// patches() without inherited roles, then the patches applied.
AppliedPart apply(const PresentationModel::RepairPlan& plan, std::span<const std::uint8_t> data,
                  const std::string& partPath, const std::optional<Themes::ThemeFontScheme>& theme,
                  const std::optional<OOXMLCore::ByteRange>& within);

// Whether a rule is one of the bulk rules (bulkFont, bulkLanguage) that work by typography role.
bool isBulk(const PresentationModel::RepairRule& rule);

// "title" and "ctrTitle" are heading; "body" and "subTitle" body; absent or anything else other.
PresentationModel::TypographyRole typographyRole(std::optional<std::string_view> placeholderType);
// The role a theme font set serves: major is heading, minor is body.
PresentationModel::TypographyRole typographyRole(Themes::ThemeFontRole role);

// By the first "-"-separated piece of the lower-cased tag: "ja" japanese, "en" western, else other.
PresentationModel::TypographyScript typographyScript(std::string_view language);

// "a:latin", "a:ea", "a:cs" and "a:sym": the elements whose typeface the explicit font rules and
// normalisation read.
const OOXMLCore::NameSet& fontElements();

// "a:rPr", "a:defRPr" and "a:endParaRPr": the run property elements whose language and fonts the
// rules change.
const OOXMLCore::NameSet& runPropertyElements();

// The slot of a font element: latin, eastAsian, complexScript or symbol; none for other names.
std::optional<Themes::FontScript> fontScript(std::string_view element);

// The theme font token for a role and a font element ("+mj-lt", "+mn-ea", ...); none for "a:sym"
// and any other element.
std::optional<std::string> themeToken(Themes::ThemeFontRole role, std::string_view element);

// The raw attribute value bytes of a text for its quote character. A text holding a character
// XML 1.0 forbids is refused with validationFailed naming `field`.
std::vector<std::uint8_t> attributeValue(std::string_view text, std::uint8_t quote, std::string_view field);

// Refuses patches of one part that the patcher would find overlapping, as a conflict inside the
// plan: validationFailed naming the value both change, as written in `data`, and the part. With
// `rules` (the rule of each patch, parallel to `patches`) it names the two rules, counted from 1.
void requireDisjoint(std::span<const OOXMLCore::XMLPatch> patches, std::span<const std::uint8_t> data,
                     const std::string& partPath, std::span<const std::size_t> rules = {});

}  // namespace RepairEngine
