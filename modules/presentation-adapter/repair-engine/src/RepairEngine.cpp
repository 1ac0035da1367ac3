/*
 * Gathers the patches of a whole repair plan for one part by running two engines over the same
 * unmodified bytes: one typography walk for all bulk rules together, then a scan for each explicit
 * or normalisation rule. Both append to a single PartResult, and the second reads the patches of
 * the first to know which values are already spoken for, so their order matters. A last overlap
 * check turns colliding rules into a plan error, and apply() then produces the new bytes. The
 * small mapping functions serve these engines and keep their element names, slots and tokens in
 * agreement.
 */
#include <RepairEngine/RepairEngine.hpp>

#include "ScannedRules.hpp"
#include "TypographyWalk.hpp"

#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <Platform/Text.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <algorithm>
#include <numeric>
#include <variant>

namespace RepairEngine {

using PresentationModel::PresentationThemeError;
using PresentationModel::RepairRule;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;

// Decides which pass a rule goes to: rules that answer true share the walk, the others are picked
// out by type in patches(). A rule kind known to neither would pass through unnoticed with its
// count left at 0.
bool isBulk(const RepairRule& rule) {
    return std::holds_alternative<RepairRule::BulkFont>(rule.value) ||
           std::holds_alternative<RepairRule::BulkLanguage>(rule.value);
}

PartResult patches(const PresentationModel::RepairPlan& plan, std::span<const std::uint8_t> data,
                   const std::string& partPath, const std::optional<Themes::ThemeFontScheme>& theme,
                   const std::optional<OOXMLCore::ByteRange>& within, const PlaceholderRoles& inherited) {
    PartResult result;
    // Sized before any pass runs, because both engines increment counts by plan position; a rule
    // that changes nothing keeps its 0.
    result.counts.assign(plan.rules.size(), 0);

    std::vector<BulkRule> bulkRules;
    for (std::size_t index = 0; index < plan.rules.size(); ++index) {
        // Each bulk rule keeps its position in the full plan, not in this shorter list, since
        // counts and patchRules use it: bulk rules at positions 0 and 2 give two entries holding 0
        // and 2. The pointers refer into plan.rules, which must stay unchanged during the walk.
        if (isBulk(plan.rules[index])) bulkRules.push_back({index, &plan.rules[index]});
    }
    if (!bulkRules.empty())
        TypographyWalk(plan, std::move(bulkRules), partPath, theme, within, inherited, result).run(data);

    // Explicit replacements first, then normalisation, each in plan order.
    ScannedRules scanned(data, partPath, theme, within, result);
    for (std::size_t index = 0; index < plan.rules.size(); ++index) {
        const auto& rule = plan.rules[index].value;
        if (const auto* font = std::get_if<RepairRule::ReplaceFont>(&rule))
            scanned.replaceFont(*font, index);
        else if (const auto* language = std::get_if<RepairRule::ReplaceLanguage>(&rule))
            scanned.replaceLanguage(*language, index);
    }
    // A second loop lets normalisation see the explicit replacements even when the plan lists the
    // normalising rule first. In a single loop such a rule could patch a value that a later
    // explicit rule changes too, and the check below would refuse the plan.
    for (std::size_t index = 0; index < plan.rules.size(); ++index) {
        if (const auto* normalize = std::get_if<RepairRule::NormalizeFontsToTheme>(&plan.rules[index].value))
            scanned.normalize(*normalize, index);
    }

    // Skipping settles clashes between the passes only. Two bulk rules, or two explicit ones, that
    // change the same value each add a patch, and that is found here.
    requireDisjoint(result.patches, data, partPath, result.patchRules);
    return result;
}

PlaceholderRoles placeholderRoles(std::span<const std::uint8_t> data, const std::string& partPath) {
    static const OOXMLCore::NameSet attributes{"idx", "type"};
    static const OOXMLCore::NameSet elements{"p:ph"};
    PlaceholderRoles roles;
    OOXMLCore::XMLTokenizer::walk(data, partPath, attributes, elements,
                                  [&](const OOXMLCore::XMLTokenizer::Event& event) {
                                      const auto* tag = std::get_if<OOXMLCore::XMLTokenizer::StartTag>(&event);
                                      if (!tag || tag->name != "p:ph") return;
                                      // The walk uses the same default index when it looks up a
                                      // slide's placeholder; changing one side alone would break
                                      // the match.
                                      std::string key = "0";
                                      std::optional<std::string_view> type;
                                      for (const auto& attribute : tag->attributes) {
                                          if (attribute.name == "idx")
                                              key = attribute.value;
                                          else if (attribute.name == "type")
                                              type = attribute.value;
                                      }
                                      const TypographyRole role = typographyRole(type);
                                      // try_emplace leaves an existing entry as it is. If index 10
                                      // is first body and then heading, the entry becomes other
                                      // and stays so: a later body differs from other and writes
                                      // other again.
                                      const auto [entry, inserted] = roles.try_emplace(std::move(key), role);
                                      if (!inserted && entry->second != role) entry->second = TypographyRole::other;
                                  });
    return roles;
}

AppliedPart apply(const PresentationModel::RepairPlan& plan, std::span<const std::uint8_t> data,
                  const std::string& partPath, const std::optional<Themes::ThemeFontScheme>& theme,
                  const std::optional<OOXMLCore::ByteRange>& within) {
    // With no layout roles given, a placeholder that has no type of its own comes out as other.
    PartResult result = patches(plan, data, partPath, theme, within, {});
    AppliedPart applied{std::nullopt, std::move(result.counts), std::move(result.skips)};
    // Patch offsets refer to the original bytes, so all patches go to the patcher in one call.
    if (!result.patches.empty()) applied.data = OOXMLCore::XMLPatcher::apply(result.patches, data, partPath);
    return applied;
}

TypographyRole typographyRole(std::optional<std::string_view> placeholderType) {
    // An absent type is unequal to each of these literals and so reaches other without a test of
    // its own.
    if (placeholderType == "title" || placeholderType == "ctrTitle") return TypographyRole::heading;
    if (placeholderType == "body" || placeholderType == "subTitle") return TypographyRole::body;
    return TypographyRole::other;
}

TypographyScript typographyScript(std::string_view language) {
    // Leading hyphens are skipped: in "-ja-JP" the piece starts at 1, the next hyphen is at 3, and
    // two characters give "ja". Without a later hyphen substr runs to the end, and an empty or
    // all-hyphen tag is other.
    const auto start = language.find_first_not_of('-');
    if (start == std::string_view::npos) return TypographyScript::other;
    const std::string_view piece = language.substr(start, language.find('-', start) - start);
    if (Platform::equalsIgnoringASCIICase(piece, "ja")) return TypographyScript::japanese;
    if (Platform::equalsIgnoringASCIICase(piece, "en")) return TypographyScript::western;
    return TypographyScript::other;
}

PresentationModel::TypographyRole typographyRole(Themes::ThemeFontRole role) {
    return role == Themes::ThemeFontRole::major ? PresentationModel::TypographyRole::heading
                                                : PresentationModel::TypographyRole::body;
}

const OOXMLCore::NameSet& runPropertyElements() {
    static const OOXMLCore::NameSet elements{"a:rPr", "a:defRPr", "a:endParaRPr"};
    return elements;
}

const OOXMLCore::NameSet& fontElements() {
    static const OOXMLCore::NameSet elements{"a:latin", "a:ea", "a:cs", "a:sym"};
    return elements;
}

// ScannedRules::replaceFont dereferences the result for each name in fontElements(), so a name
// added there needs a slot here as well.
std::optional<Themes::FontScript> fontScript(std::string_view element) {
    if (element == "a:latin") return Themes::FontScript::latin;
    if (element == "a:ea") return Themes::FontScript::eastAsian;
    if (element == "a:cs") return Themes::FontScript::complexScript;
    if (element == "a:sym") return Themes::FontScript::symbol;
    return std::nullopt;
}

// For "a:ea" and "a:cs" the suffix is the local name, so major with "a:ea" gives "+mj-ea";
// "a:latin" needs its own spelling, "lt". The walk's tokenRole() has to recognise whatever is
// built here.
std::optional<std::string> themeToken(Themes::ThemeFontRole role, std::string_view element) {
    std::string_view suffix;
    if (element == "a:latin")
        suffix = "lt";
    else if (element == "a:ea" || element == "a:cs")
        suffix = element.substr(2);
    else
        return std::nullopt;
    return (role == Themes::ThemeFontRole::major ? "+mj-" : "+mn-") + std::string(suffix);
}

std::vector<std::uint8_t> attributeValue(std::string_view text, std::uint8_t quote, std::string_view field) {
    if (Platform::firstNonXMLChar(text))
        throw PresentationThemeError::validationFailed(std::string(field) +
                                                       " holds a character that XML does not allow");
    return OOXMLCore::XMLAttributeScanner::escape(text, quote);
}

// Mirrors the patcher's order and overlap test, so that a plan conflict is reported as such
// before the patcher would call it malformed XML. Byte offsets mean nothing to the user: the
// message names the value as the part holds it, and the rules when they are known.
void requireDisjoint(std::span<const OOXMLCore::XMLPatch> patches, std::span<const std::uint8_t> data,
                     const std::string& partPath, std::span<const std::size_t> rules) {
    // Positions are sorted instead of the patches, so `patches` stays parallel to `rules`. Once
    // sorted by start, comparing neighbours is enough: if a patch reaches into a later one, it
    // also reaches into the one right after it.
    std::vector<std::size_t> order(patches.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {}, [&](std::size_t i) { return patches[i].range.lower; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto& earlier = patches[order[i - 1]].range;
        const auto& later = patches[order[i]].range;
        // Ranges are half-open, so [10, 15) and [15, 20) merely touch and pass.
        if (later.lower >= earlier.upper) continue;
        // The bounds are signed and come from the caller, so they are clamped before use: [8, 20)
        // over 12 bytes quotes bytes 8 to 11, and a reversed range quotes nothing.
        const auto lower = static_cast<std::size_t>(std::clamp<std::int64_t>(earlier.lower, 0, std::ssize(data)));
        const auto upper = static_cast<std::size_t>(std::clamp<std::int64_t>(earlier.upper, 0, std::ssize(data)));
        const std::string value(data.begin() + static_cast<std::ptrdiff_t>(lower),
                                data.begin() + static_cast<std::ptrdiff_t>(std::max(lower, upper)));
        std::string who = "two changes of the plan";
        if (rules.size() == patches.size()) {
            // The lower rule number is named first whatever the patch order: positions 3 and 1
            // read as "rules 2 and 4".
            const auto [first, second] = std::minmax(rules[order[i - 1]], rules[order[i]]);
            who = "rules " + std::to_string(first + 1) + " and " + std::to_string(second + 1) + " of the plan";
        }
        throw PresentationThemeError::validationFailed(who + " both change the value " + Platform::quoted(value) +
                                                       " in " + partPath);
    }
}

}  // namespace RepairEngine
