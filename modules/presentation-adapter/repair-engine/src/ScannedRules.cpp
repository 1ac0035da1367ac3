/*
 * Applies the rules that match a value by its text instead of by typography role, using a fresh
 * attribute scan for each rule that needs one. Patches are only recorded, so each scan sees the
 * original values and a value's byte range identifies it from one rule to the next. Three sets of
 * such ranges carry what earlier rules did: values the walk took, values taken by anyone so far,
 * and symbol values already reported. The object must therefore be built after the walk has
 * finished, and normalisation must come after the explicit replacements.
 */
#include "ScannedRules.hpp"

#include <Platform/Text.hpp>

namespace RepairEngine {

using OOXMLCore::XMLAttributeSite;
using PresentationModel::AmbiguousRolePolicy;
using PresentationModel::NormalizationSkip;
using Themes::ThemeFontRole;

namespace {

const OOXMLCore::NameSet typefaceAttribute{"typeface"};
const OOXMLCore::NameSet languageAttributes{"lang", "altLang"};

bool sameText(std::string_view a, std::string_view b) {
    return Platform::canonicallyEqual(a, b);
}

// The theme typeface of a set for the slot of a font element; none for "a:sym".
const std::optional<Themes::FontName>* slotFace(const Themes::ThemeFontSet& set, std::string_view element) {
    // Null means the element has no theme slot, while a pointer to an empty optional means the
    // theme leaves that slot unset; faceIs() treats both as no match. The pointer refers into
    // `set`.
    if (element == "a:latin") return &set.latin;
    if (element == "a:ea") return &set.eastAsian;
    if (element == "a:cs") return &set.complexScript;
    return nullptr;
}

bool faceIs(const std::optional<Themes::FontName>* face, std::string_view value) {
    return face && *face && sameText((*face)->rawValue, value);
}

// Counts rules from 1, as requireDisjoint() does, so position 0 is reported as rule 1.
std::string ruleField(std::string_view what, std::size_t index) {
    return "the new " + std::string(what) + " of rule " + std::to_string(index + 1);
}

}  // namespace

ScannedRules::ScannedRules(std::span<const std::uint8_t> data, const std::string& partPath,
                           const std::optional<Themes::ThemeFontScheme>& theme,
                           const std::optional<OOXMLCore::ByteRange>& within, PartResult& result)
    : data_(data), partPath_(partPath), theme_(theme), within_(within), result_(result) {
    // Two sets start out equal and then part: explicit rules add to claimed_ but test only
    // takenByBulk_. Thus a clash between two explicit rules is not skipped quietly but reaches
    // requireDisjoint() as an error.
    for (const auto& patch : result_.patches) takenByBulk_.insert(patch.range);
    claimed_ = takenByBulk_;
}

std::vector<XMLAttributeSite> ScannedRules::scan(const OOXMLCore::NameSet& elements,
                                                 const OOXMLCore::NameSet& attributes) const {
    auto sites = OOXMLCore::XMLAttributeScanner::scan(data_, elements, attributes, partPath_);
    if (within_) {
        std::erase_if(sites, [this](const XMLAttributeSite& site) {
            // Only the start of the value counts: with [100, 200) a value starting at 199 is kept
            // even if it ends later, and one starting at 200 is dropped.
            return site.valueRange.lower < within_->lower || site.valueRange.lower >= within_->upper;
        });
    }
    return sites;
}

void ScannedRules::patch(const XMLAttributeSite& site, std::string_view text, std::size_t index,
                         std::string_view field) {
    // The text is checked and escaped before anything is appended, so a refused text leaves the
    // patches, their rules and the counts in step.
    result_.patches.push_back({site.valueRange, attributeValue(text, site.quote, field)});
    result_.patchRules.push_back(index);
    ++result_.counts[index];
}

void ScannedRules::skip(NormalizationSkip::Reason reason, std::optional<Themes::FontName> font) {
    result_.skips.push_back({reason, std::move(font), 1});
}

void ScannedRules::replaceFont(const PresentationModel::RepairRule::ReplaceFont& rule, std::size_t index) {
    OOXMLCore::NameSet elements;
    for (const auto& element : fontElements()) {
        if (rule.slots.contains(*fontScript(element))) elements.insert(element);
    }
    if (elements.empty()) return;
    for (const XMLAttributeSite& site : scan(elements, typefaceAttribute)) {
        if (!sameText(site.value, rule.from.rawValue)) continue;
        std::string text;
        if (const auto* role = rule.to.themeValue()) {
            // The token depends on the element, so one rule for the heading font writes "+mj-lt"
            // into "a:latin" and "+mj-ea" into "a:ea".
            const auto token = themeToken(*role, site.element);
            if (!token) {
                skip(NormalizationSkip::Reason::symbolSlot, rule.from);
                // Remembered so that normalisation does not report the same symbol value a second
                // time.
                symbolSkipped_.insert(site.valueRange);
                continue;
            }
            text = *token;
        } else {
            text = rule.to.namedValue()->rawValue;
        }
        // Comes before the test for bulk changes, so a value that already reads as wanted is
        // neither counted nor reported as skipped.
        if (sameText(text, site.value)) continue;
        if (takenByBulk_.contains(site.valueRange)) {
            skip(NormalizationSkip::Reason::alreadyBeingReplaced, Themes::FontName(site.value));
            continue;
        }
        patch(site, text, index, ruleField("font", index));
        claimed_.insert(site.valueRange);
    }
}

void ScannedRules::replaceLanguage(const PresentationModel::RepairRule::ReplaceLanguage& rule, std::size_t index) {
    for (const XMLAttributeSite& site : scan(runPropertyElements(), languageAttributes)) {
        if (!sameText(site.value, rule.from.rawValue) || sameText(site.value, rule.to.rawValue)) continue;
        if (takenByBulk_.contains(site.valueRange)) {
            // The language tag travels in the skip's font field.
            skip(NormalizationSkip::Reason::alreadyBeingReplaced, Themes::FontName(site.value));
            continue;
        }
        patch(site, rule.to.rawValue, index, ruleField("language", index));
        claimed_.insert(site.valueRange);
    }
}

void ScannedRules::normalize(const PresentationModel::RepairRule::NormalizeFontsToTheme& rule, std::size_t index) {
    if (!theme_) {
        // Reported once for the rule in this part, not once per value.
        skip(NormalizationSkip::Reason::partHasNoTheme, std::nullopt);
        return;
    }
    for (const XMLAttributeSite& site : scan(fontElements(), typefaceAttribute)) {
        if (site.value.empty()) continue;
        // Tested before any comparison with the theme, so a claimed value is reported even if it
        // names no theme typeface.
        if (claimed_.contains(site.valueRange)) {
            skip(NormalizationSkip::Reason::alreadyBeingReplaced, Themes::FontName(site.value));
            continue;
        }
        if (site.element == "a:sym") {
            // A symbol element has no token to switch to. It is worth a report only when it names
            // one of the theme's Latin typefaces; other symbol fonts are passed over silently.
            if (!symbolSkipped_.contains(site.valueRange) &&
                (faceIs(&theme_->major.latin, site.value) || faceIs(&theme_->minor.latin, site.value)))
                skip(NormalizationSkip::Reason::symbolSlot, Themes::FontName(site.value));
            continue;
        }
        if (const auto role = normalizedRole(site, rule.ambiguous))
            patch(site, *themeToken(*role, site.element), index, "a theme font token");
    }
}

// The theme role whose typeface the value names; both roles are settled by the policy.
std::optional<ThemeFontRole> ScannedRules::normalizedRole(const XMLAttributeSite& site, AmbiguousRolePolicy policy) {
    // Each element is compared with its own slot only, so an "a:ea" value equal to the theme's
    // Latin typeface does not match. If both sets hold the same face in that slot, the value alone
    // cannot tell heading from body.
    const bool major = faceIs(slotFace(theme_->major, site.element), site.value);
    const bool minor = faceIs(slotFace(theme_->minor, site.element), site.value);
    if (major && minor) {
        switch (policy) {
            case AmbiguousRolePolicy::leaveAlone:
                skip(NormalizationSkip::Reason::ambiguousRole, Themes::FontName(site.value));
                return std::nullopt;
            case AmbiguousRolePolicy::treatAsBody:
                return ThemeFontRole::minor;
            case AmbiguousRolePolicy::treatAsHeading:
                return ThemeFontRole::major;
        }
    }
    if (major) return ThemeFontRole::major;
    if (minor) return ThemeFontRole::minor;
    return std::nullopt;
}

}  // namespace RepairEngine
