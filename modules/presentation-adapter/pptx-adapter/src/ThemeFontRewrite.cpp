// The second repair step: the plan's bulk font rules applied to the theme fonts themselves. Each
// master's theme part is walked once; the typefaces of the major and minor "a:latin", "a:ea",
// "a:cs" and "a:font" entries that a rule selects are rewritten in place, and a Japanese
// supplemental entry is inserted before the end of a font set that has none.
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "RepairSteps.hpp"
#include "ThemeSharing.hpp"

#include <OOXMLCore/XMLElementScanner.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>
#include <Platform/Text.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <RepairEngine/RepairEngine.hpp>

#include <algorithm>
#include <set>
#include <variant>

namespace PPTXAdapter {

using OOXMLCore::XMLPatch;
using OOXMLCore::XMLTokenizer::Attribute;
using OOXMLCore::XMLTokenizer::EndTag;
using OOXMLCore::XMLTokenizer::StartTag;
using PresentationModel::FontDestination;
using PresentationModel::PresentationThemeError;
using PresentationModel::RepairRule;
using PresentationModel::ThemeSlotChange;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;
using Themes::ThemeFontRole;

namespace {

const std::string japaneseTag = "Jpan";

// Points into plan.rules, so the plan must outlive every copy. The index is kept because the
// filtered list holds only bulk font rules, and its own positions no longer match the plan's.
struct BulkFontRule {
    std::size_t index;  // position in plan.rules
    const RepairRule::BulkFont* rule;
};

// A missing face becomes an empty string, so a rule whose theme destination lacks that face blanks
// the typeface it rewrites.
std::string text(const std::optional<Themes::FontName>& face) {
    return face ? face->rawValue : std::string();
}

// Rules are counted from 1 in messages: index 0 reads "rule 1".
std::string ruleField(std::size_t index) {
    return "the new font of rule " + std::to_string(index + 1);
}

// Walks one theme part. Names are compared as written, prefix included.
class ThemeFontWalk {
public:
    // Both arguments are kept by reference and must outlive the walk.
    ThemeFontWalk(const std::vector<BulkFontRule>& rules, const MasterThemeLocation& location)
        : rules_(rules), location_(location) {}

    void run(std::span<const std::uint8_t> theme) {
        static const OOXMLCore::NameSet attributes{"script", "typeface"};
        OOXMLCore::XMLTokenizer::walk(theme, location_.themePath, attributes, {},
                                      [this](const OOXMLCore::XMLTokenizer::Event& event) {
                                          if (const auto* start = std::get_if<StartTag>(&event))
                                              startTag(*start);
                                          else
                                              endTag(std::get<EndTag>(event));
                                      });
    }

    // These three lists grow together: the patch, rule and slot at one position describe the same
    // change, so every push must add to all three.
    std::vector<XMLPatch> patches;
    std::vector<std::size_t> patchRules;  // the plan rule of each patch
    std::vector<ThemeSlotChange> slots;

private:
    // The role of the font set element on top of the stack, when it stands directly inside
    // themeElements > fontScheme.
    std::optional<ThemeFontRole> fontSetRole(std::string_view element) const {
        // The element itself has to be on top of the stack, which is why three levels are needed:
        // a:themeElements, a:fontScheme, then the font set. Whatever stands above a:themeElements
        // is not checked.
        if (stack_.size() < 3 || stack_[stack_.size() - 3] != "a:themeElements" ||
            stack_[stack_.size() - 2] != "a:fontScheme")
            return std::nullopt;
        if (element == "a:majorFont") return ThemeFontRole::major;
        if (element == "a:minorFont") return ThemeFontRole::minor;
        return std::nullopt;
    }

    // These are the fonts recorded in the location, which the walk does not update. With major
    // latin "A" and minor latin "B", one rule sending major to minor and another sending minor to
    // major therefore swap them: major gets "B" and minor gets "A".
    const Themes::ThemeFontSet& fontSet(ThemeFontRole role) const {
        return role == ThemeFontRole::major ? location_.fonts.major : location_.fonts.minor;
    }

    // Looks at role and script only, so a Japanese rule counts here even when its source later
    // fails to fit.
    bool hasJapaneseRule(ThemeFontRole role) const {
        return std::ranges::any_of(rules_, [&](const BulkFontRule& bulk) {
            return bulk.rule->role == RepairEngine::typographyRole(role) &&
                   bulk.rule->script == TypographyScript::japanese;
        });
    }

    void startTag(const StartTag& tag) {
        // The tag is examined before it is pushed, so the top of the stack is still its parent.
        // Only direct children of a font set are treated as entries.
        if (!stack_.empty()) {
            if (const auto role = fontSetRole(stack_.back())) entry(tag, *role);
        }
        // A self-closing element must stay off the stack, since no end tag would pop it and every
        // later depth check would be off by one.
        if (!tag.isSelfClosing) stack_.emplace_back(tag.name);
    }

    void endTag(const EndTag& tag) {
        // Has to run before the pop, because fontSetRole expects the font set that is closing to
        // be on top still.
        if (const auto role = fontSetRole(tag.name)) insertJapaneseEntry(tag, *role);
        if (!stack_.empty()) stack_.pop_back();
    }

    void entry(const StartTag& tag, ThemeFontRole role) {
        const Attribute* typeface = nullptr;
        std::string scriptTag;
        for (const Attribute& attribute : tag.attributes) {
            if (attribute.name == "typeface")
                typeface = &attribute;
            else if (attribute.name == "script")
                scriptTag = attribute.value;
        }
        // Without the attribute there is no value range to patch, so the entry is left as it is.
        if (!typeface) return;
        const std::string current(typeface->value);

        // a:cs keeps this default, so only rules for the "other" script reach it.
        TypographyScript script = TypographyScript::other;
        std::optional<ThemeSlotChange::Slot> slot;
        if (tag.name == "a:latin") {
            script = TypographyScript::western;
            slot = ThemeSlotChange::Slot::font(role, Themes::FontScript::latin);
        } else if (tag.name == "a:ea") {
            // An empty a:ea stays empty even under a rule without a source; an empty a:latin has
            // no such exception.
            if (current.empty()) return;
            // One Japanese rule for this role claims a:ea entirely: rules for the "other" script
            // then no longer touch it. Without a Japanese rule, those are the rules that apply.
            script = hasJapaneseRule(role) ? TypographyScript::japanese : TypographyScript::other;
            slot = ThemeSlotChange::Slot::font(role, Themes::FontScript::eastAsian);
        } else if (tag.name == "a:cs") {
            slot = ThemeSlotChange::Slot::font(role, Themes::FontScript::complexScript);
        } else if (tag.name == "a:font") {
            script = scriptTag == japaneseTag ? TypographyScript::japanese : TypographyScript::other;
            slot = ThemeSlotChange::Slot::supplemental(role, scriptTag);
        } else {
            return;
        }

        // The loop does not stop at the first fit. Two fitting rules yield two patches over the
        // same value range, and the caller hands both to requireDisjoint along with their rule
        // indexes.
        for (const BulkFontRule& bulk : rules_) {
            const RepairRule::BulkFont& rule = *bulk.rule;
            if (rule.role != RepairEngine::typographyRole(role) || rule.script != script ||
                !sourceFits(rule.source, role, current))
                continue;
            const std::string value = newValue(rule.to, tag.name, scriptTag);
            // An entry that already has the wanted typeface yields neither a patch nor an effect.
            if (Platform::canonicallyEqual(value, current)) continue;
            // Only the bytes of the attribute value are replaced; the existing quote character is
            // passed along because the new value must be valid between those same quotes.
            patches.push_back(
                {typeface->valueRange, RepairEngine::attributeValue(value, typeface->quote, ruleField(bulk.index))});
            patchRules.push_back(bulk.index);
            slots.push_back({*slot, current, value});
        }
    }

    // No source fits every typeface. A theme source fits by role alone, whatever the typeface is,
    // while a named source is compared with the current typeface.
    static bool sourceFits(const std::optional<FontDestination>& source, ThemeFontRole role,
                           const std::string& current) {
        if (!source) return true;
        if (const auto* sourceRole = source->themeValue()) return *sourceRole == role;
        return Platform::canonicallyEqual(source->namedValue()->rawValue, current);
    }

    // A theme destination is resolved like for like: a:latin takes the other set's latin face, and
    // a:font takes its entry for the same script. If that set has no such entry the result is
    // empty, which blanks the typeface.
    std::string newValue(const FontDestination& to, std::string_view element, const std::string& scriptTag) const {
        if (const auto* name = to.namedValue()) return name->rawValue;
        const Themes::ThemeFontSet& set = fontSet(*to.themeValue());
        if (element == "a:latin") return text(set.latin);
        if (element == "a:ea") return text(set.eastAsian);
        if (element == "a:cs") return text(set.complexScript);
        const auto supplemental = set.supplemental.find(Themes::ScriptTag(scriptTag));
        return supplemental == set.supplemental.end() ? std::string() : supplemental->second.rawValue;
    }

    // A font set without a Japanese entry gets one per Japanese rule that names a typeface; a
    // second entry for one set would contradict the first, so it is refused.
    void insertJapaneseEntry(const EndTag& tag, ThemeFontRole role) {
        // An existing Japanese entry was already offered to the rules by entry() when its start
        // tag passed.
        if (fontSet(role).supplemental.contains(Themes::ScriptTag(japaneseTag))) return;
        bool inserted = false;
        for (const BulkFontRule& bulk : rules_) {
            const RepairRule::BulkFont& rule = *bulk.rule;
            if (rule.role != RepairEngine::typographyRole(role) || rule.script != TypographyScript::japanese) continue;
            // A named source never matches: a missing entry has no typeface to compare with.
            if (rule.source && (!rule.source->themeValue() || *rule.source->themeValue() != role)) continue;
            const std::string value = japaneseValue(rule.to);
            // A destination that resolves to no typeface inserts nothing, and does not count
            // towards the duplicate check below.
            if (value.empty()) continue;
            if (inserted)
                throw PresentationThemeError::validationFailed(
                    "two rules of the plan add a Japanese font to the " +
                    std::string(PresentationModel::toString(RepairEngine::typographyRole(role))) + " fonts of " +
                    location_.themePath);
            inserted = true;
            // Escaped for a double quote because the element built below is written with double
            // quotes.
            const auto escaped = RepairEngine::attributeValue(value, '"', ruleField(bulk.index));
            std::string element = "<a:font script=\"Jpan\" typeface=\"";
            element.append(escaped.begin(), escaped.end());
            element += "\"/>";
            // The range is empty and sits at the start of the end tag, so nothing is overwritten
            // and the new entry becomes the last child of the set.
            patches.push_back({{tag.range.lower, tag.range.lower}, {element.begin(), element.end()}});
            patchRules.push_back(bulk.index);
            slots.push_back({ThemeSlotChange::Slot::supplemental(role, japaneseTag), std::string(), value});
        }
    }

    // Unlike newValue, this falls back to the set's East Asian face. If the minor set has ea "F"
    // and no Japanese entry, a rule pointing major at minor inserts "F".
    std::string japaneseValue(const FontDestination& to) const {
        if (const auto* name = to.namedValue()) return name->rawValue;
        const Themes::ThemeFontSet& set = fontSet(*to.themeValue());
        const auto supplemental = set.supplemental.find(Themes::ScriptTag(japaneseTag));
        return supplemental != set.supplemental.end() ? supplemental->second.rawValue : text(set.eastAsian);
    }

    const std::vector<BulkFontRule>& rules_;
    const MasterThemeLocation& location_;
    std::vector<std::string> stack_;
};

// Theme parts whose whole font scheme a theme change of the plan replaces.
std::set<std::string> themesWithNewFonts(const PresentationModel::RepairPlan& plan,
                                         const std::vector<MasterThemeLocation>& locations) {
    std::set<std::string> paths;
    for (const auto& change : plan.themeChanges) {
        const auto location = std::ranges::find(locations, change.masterIndex, &MasterThemeLocation::index);
        if (change.fonts && location != locations.end()) paths.insert(location->themePath);
    }
    return paths;
}

// Refuses rewriting theme fonts inside the font scheme that a theme change replaces whole.
void requireOutsideReplacedScheme(std::span<const std::uint8_t> theme, const std::string& themePath,
                                  const std::vector<XMLPatch>& patches) {
    const auto scheme =
        OOXMLCore::XMLElementScanner::firstElement({"a:themeElements", "a:fontScheme"}, theme, themePath);
    if (!scheme) return;
    // An empty replacement of the whole scheme stands in for the theme change. The combined list
    // serves only the overlap check and is never applied.
    std::vector<XMLPatch> combined{{*scheme, {}}};
    combined.insert(combined.end(), patches.begin(), patches.end());
    try {
        RepairEngine::requireDisjoint(combined, theme, themePath);
    } catch (const PresentationThemeError&) {
        throw PresentationThemeError::validationFailed("the fonts of " + themePath +
                                                       " are both replaced by a theme change and changed by a bulk "
                                                       "font rule");
    }
}

}  // namespace

// Narrows the plan to its bulk font rules and returns before looking at any master when there are
// none. Conflicts surface as exceptions, so a result is returned only once every walked part has
// passed its checks.
ThemePatches themeFontPatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan) {
    ThemePatches result;
    std::vector<BulkFontRule> rules;
    for (std::size_t index = 0; index < plan.rules.size(); ++index) {
        if (const auto* bulk = std::get_if<RepairRule::BulkFont>(&plan.rules[index].value))
            rules.push_back({index, bulk});
    }
    if (rules.empty()) return result;
    const std::vector<MasterThemeLocation> locations = masterThemeLocations(document);
    const std::set<std::string> replacedSchemes = themesWithNewFonts(plan, locations);

    for (const MasterThemeLocation& location : locations) {
        // Masters can share a theme part. The first one walks it and its effect lists the others,
        // so the same patches are not produced twice.
        if (result.patches.contains(location.themePath)) continue;
        const auto theme = document.readPart(location.themePath);
        ThemeFontWalk walk(rules, location);
        walk.run(theme);
        RepairEngine::requireDisjoint(walk.patches, theme, location.themePath, walk.patchRules);
        if (!walk.patches.empty() && replacedSchemes.contains(location.themePath))
            requireOutsideReplacedScheme(theme, location.themePath, walk.patches);
        // Stored even when the list is empty, because the key marks the part as walked. The move
        // has to follow the checks above, which still read walk.patches.
        result.patches.emplace(location.themePath, std::move(walk.patches));
        if (!walk.slots.empty())
            result.effects.push_back({location.index, mastersSharing(locations, location), std::move(walk.slots)});
    }
    return result;
}

}  // namespace PPTXAdapter
