/*
 * Turns a repair preview into rows for a review list, and the report of a finished repair into
 * closing lines of text. rows() reads the repair model and the inspector through page_ and hands
 * the preview's effects to small builders, which pair a heading with a symbol, a style, a value
 * and, for effects that unfold, detail lines. The methods that exclude a place, set a role or
 * restore places do not touch rows themselves: they change the repair model, discard the preview
 * and start another, in that order. What the list shows therefore follows from the model's state
 * at the time of the call.
 */
#include <Tavolin/repair/ReviewTab.hpp>

#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>
#include <Tavolin/presentation/OccurrencePlacesList.hpp>
#include <Tavolin/presentation/PresentationLabels.hpp>
#include <Tavolin/library/SchemeSupport.hpp>
#include <Tavolin/repair/FontRuleScope.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace Tavolin {

using namespace PresentationModel;

namespace {

// Gathers several lambdas into one visitor, so that std::visit picks the call operator by the type
// held. A variant alternative that no lambda accepts fails to compile, which is what points to the
// places to extend when a kind of rule or slot is added. No deduction guide is written, so the
// braces rely on C++20 deducing the template arguments of an aggregate.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

std::string str(std::int64_t number) {
    return std::to_string(number);
}

// The comma goes before a number once the text holds something, so {2, 5} gives "2, 5", {2} gives
// "2" and an empty list gives empty text.
std::string joined(const std::vector<std::int64_t>& numbers) {
    std::string text;
    for (const auto number : numbers) text += (text.empty() ? "" : ", ") + str(number);
    return text;
}

const std::string& orDash(const CanonicalText& text) {
    // Static because the function returns a reference: a local dash would be gone by the time the
    // caller reads it. The other branch refers to the argument's own text, so the result must not
    // outlive the argument.
    static const std::string dash = "\u2014";
    return text.str().empty() ? dash : text.str();
}

// The heading carries the total for the whole rule, the details the share of each site. rows()
// calls this only when the total is above zero.
ReviewRow effectRow(const RepairEffect& effect) {
    ReviewRow row{ReviewRow::Kind::disclosure,
                  {ruleTitle(effect.rule), "", ReviewStyle::plain, formatCount(effect.total(), "place", "places")},
                  {}};
    for (const auto& site : effect.sites)
        row.details.push_back({partLabel(site.location), "", ReviewStyle::plain, formatCount(site.count)});
    return row;
}

ReviewRow themeRow(const ThemeEffect& effect) {
    // The count covers this master's slots alone. Other masters that share the theme are named in
    // a warning below and not added to the number.
    ReviewRow row{ReviewRow::Kind::disclosure,
                  {"Master " + str(effect.masterIndex) + " theme", "", ReviewStyle::plain,
                   formatCount(static_cast<std::int64_t>(effect.slots.size()), "slot", "slots")},
                  {}};
    for (const auto& change : effect.slots)
        row.details.push_back({slotLabel(change.slot), "", ReviewStyle::plain,
                               orDash(change.before) + " \u2192 " + orDash(change.after)});
    // The numbers are joined into one sentence: masters 2 and 3 give "changes Master 2, 3 too."
    if (!effect.alsoAffectsMasters.empty())
        row.details.push_back(
            {"This theme is shared, so it changes Master " + joined(effect.alsoAffectsMasters) + " too.", "",
             ReviewStyle::footnoteWarning, ""});
    return row;
}

// Appends to the lines already there instead of building a new list, because a merge puts its
// slide moves first and then needs the same account of the source master's removal.
void removalDetails(const MasterRemovalEffect& removal, std::vector<ReviewLine>& details) {
    for (const auto& part : removal.removedParts)
        details.push_back({part.str(), "trash", ReviewStyle::captionSecondary, ""});
    // A theme that stays behind gets a line of its own, with its path, so that a reader does not
    // take it for one of the parts listed above.
    if (removal.keptThemePath)
        details.push_back(
            {"Its theme stays in the file \u2014 something else still uses it (" + removal.keptThemePath->str() + ").",
             "", ReviewStyle::footnoteSecondary, ""});
    if (removal.wasPreserved)
        details.push_back(
            {"This master is marked to keep even when unused, which is why PowerPoint left it in the file.", "",
             ReviewStyle::footnoteWarning, ""});
}

ReviewRow removalRow(const MasterRemovalEffect& removal) {
    ReviewRow row{
        ReviewRow::Kind::disclosure,
        {"Master " + str(removal.masterIndex) + " \u2014 " + removal.displayName.str(), "", ReviewStyle::plain,
         formatCount(static_cast<std::int64_t>(removal.removedParts.size()), "part", "parts")},
        {}};
    removalDetails(removal, row.details);
    return row;
}

// Describes a merge from both sides: where each slide goes, then what is removed along with the
// source master.
ReviewRow mergeRow(const MasterMergeEffect& merge) {
    ReviewRow row{
        ReviewRow::Kind::disclosure,
        {"Master " + str(merge.sourceMasterIndex) + " folded into Master " + str(merge.targetMasterIndex), "",
         ReviewStyle::plain, formatCount(static_cast<std::int64_t>(merge.moves.size()), "slide moves", "slides move")},
        {}};
    for (const auto& move : merge.moves) {
        // A fallback move is one for which the target has no layout of the same kind. It is marked
        // twice, here on the slide's own line and again in the closing warning that lists the
        // numbers together.
        const bool fallback = move.match == LayoutMatch::fallback;
        row.details.push_back({"Slide " + str(move.slideNumber), fallback ? "questionmark.circle" : "arrow.right",
                               fallback ? ReviewStyle::warning : ReviewStyle::plain,
                               move.fromLayoutName.str() + " \u2192 " + move.toLayoutName.str()});
    }
    removalDetails(merge.removal, row.details);
    // The warning appears only if at least one slide fell back; with slides 4 and 7 it opens with
    // "Slide 4, 7:".
    if (const auto fallbacks = merge.fallbackSlideNumbers(); !fallbacks.empty())
        row.details.push_back(
            {"Slide " + joined(fallbacks) +
                 ": the target master has no layout of the same kind, so these keep their own formatting "
                 "and lose what they inherited from the layout.",
             "", ReviewStyle::footnoteWarning, ""});
    return row;
}

// A plain line has no value and no details, so both stay empty. The hint, the revealed slides, the
// closing message and the notice use this form.
ReviewRow textRow(std::string text, std::string symbol, ReviewStyle style) {
    return {ReviewRow::Kind::line, {std::move(text), std::move(symbol), style, ""}, {}};
}

// Where the link lives and its old address lead, as the Sharing tab's link menu names the link.
ReviewRow linkRow(const LinkEffect& effect) {
    return {ReviewRow::Kind::line,
            {label(effect.link.source) + " \u2014 " + effect.link.target.rawValue, "arrow.up.right", ReviewStyle::plain,
             "\u2192 " + effect.newTarget.rawValue},
            {}};
}

// An empty value, before or after (a cleared property), is written as a dash.
ReviewRow propertyRow(const PropertyEffect& effect) {
    // Two cases end in a dash here: no value was recorded at all, which is tested in this line,
    // and a value was recorded but is empty, which orDash handles.
    const std::string before = effect.before ? orDash(*effect.before) : std::string("\u2014");
    return {ReviewRow::Kind::line,
            {label(effect.field), "doc.text", ReviewStyle::plain, before + " \u2192 " + orDash(effect.after)},
            {}};
}

}  // namespace

// Names a rule by what it matches, then an arrow, then what it puts there: a language rule from
// en-US to en-GB reads "en-US → en-GB". The bulk rules put role and script in front, separated by
// dots.
std::string ruleTitle(const RepairRule& rule) {
    const std::string arrow = " \u2192 ";
    return std::visit(
        Overloaded{
            [&](const RepairRule::BulkFont& bulk) {
                return label(bulk.role) + " \u00b7 " + label(bulk.script, TypographyEditor::fonts) + " \u00b7 " +
                       (bulk.source ? label(*bulk.source) : std::string("All fonts")) + arrow + label(bulk.to);
            },
            [&](const RepairRule::BulkLanguage& bulk) {
                return label(bulk.role) + " \u00b7 " + label(bulk.script, TypographyEditor::languages) + arrow +
                       bulk.to.rawValue;
            },
            [&](const RepairRule::ReplaceFont& replace) {
                std::string title = replace.from.rawValue + arrow + label(replace.to);
                // The scope is written only when the rule covers less than the full set of slots.
                // A rule holds slots and not the scope they came from, so fontRuleScope has to
                // find the scope again from the set.
                if (replace.slots != scripts(FontRuleScope::all))
                    title += " (" + label(fontRuleScope(replace.slots)) + ")";
                return title;
            },
            [&](const RepairRule::ReplaceLanguage& replace) {
                return replace.from.rawValue + arrow + replace.to.rawValue;
            },
            [](const RepairRule::NormalizeFontsToTheme&) { return std::string("Point literal fonts at the theme"); },
        },
        rule.value);
}

std::string slotLabel(const ThemeSlotChange::Slot& slot) {
    using Themes::FontScript;
    using Themes::ThemeFontRole;
    // The alternatives are a font slot for a script, a supplemental font known by its script tag,
    // and a colour. std::visit needs the same return type from the three lambdas.
    return std::visit(Overloaded{
                          [](const ThemeSlotChange::Slot::Font& font) -> std::string {
                              const std::string role = font.role == ThemeFontRole::major ? "Heading" : "Body";
                              switch (font.script) {
                                  case FontScript::latin:
                                      return role + " \u2014 Latin";
                                  case FontScript::eastAsian:
                                      return role + " \u2014 East Asian";
                                  case FontScript::complexScript:
                                      return role + " \u2014 Complex script";
                                  default:
                                      // The role is dropped here, so a heading slot and a body
                                      // slot of another script get the same label.
                                      return "Other font slot";
                              }
                          },
                          [](const ThemeSlotChange::Slot::Supplemental& supplemental) {
                              return std::string(supplemental.role == ThemeFontRole::major ? "Theme headings font"
                                                                                           : "Theme body font") +
                                     " \u00b7 " + supplemental.scriptTag.str();
                          },
                          [](Themes::ThemeColorSlot color) { return slotDisplayName(color); },
                      },
                      slot.value);
}

std::string skipReasonText(NormalizationSkip::Reason reason) {
    // There is no default case, which lets a compiler warn when a new reason is added without a
    // text. The empty result after the switch serves only a value outside the listed ones.
    switch (reason) {
        case NormalizationSkip::Reason::ambiguousRole:
            return "both heading and body";
        case NormalizationSkip::Reason::symbolSlot:
            return "symbol slot has no theme reference";
        case NormalizationSkip::Reason::partHasNoTheme:
            return "this part has no theme to compare with";
        case NormalizationSkip::Reason::alreadyBeingReplaced:
            return "already being replaced above";
    }
    return {};
}

// Slides of all masters in one ascending list without repeats: {3, 1} and {1, 2} become 1, 1, 2, 3
// after sorting and then 1, 2, 3. Sorting has to come first, since std::unique drops only equal
// neighbours.
std::vector<std::int64_t> comparisonPages(const std::vector<MasterOutline>& masters) {
    std::vector<std::int64_t> pages;
    for (const auto& master : masters)
        for (const auto slide : master.slideNumbers()) pages.push_back(slide);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

// The technical form of a place: part, attribute and offset. placeText falls back on it when it
// has nothing more readable.
std::string locationText(const TypographySite& site) {
    return site.part.str() + " \u00b7 " + site.attribute.str() + " @" + str(site.offset);
}

// Needs three things for the readable form: a preview, a table of places in it, and an entry for
// this site. If one of them is lacking, the technical form is returned, so the text is never left
// out.
std::string placeText(const TypographySite& site, const std::optional<RepairPreview>& preview) {
    if (!preview || !preview->sitePlaces) return locationText(site);
    const auto found = preview->sitePlaces->find(site);
    if (found == preview->sitePlaces->end()) return locationText(site);
    PlaceDescriptor place{RunPropertySite::run, found->second.location, std::nullopt, std::nullopt};
    // The object is filled in only when the shape has a name; otherwise the line describes the
    // location alone.
    if (found->second.shapeName)
        place.object = ObjectContext{PresentationObjectKind::shape, found->second.shapeName, std::nullopt};
    return detailLine(place);
}

std::vector<ReviewLine> savedReportLines(const RepairReport& report) {
    // An untouched copy gets this single line and returns early, so the counts and the closing
    // sentence below apply to real changes only.
    if (report.wasCopy)
        return {{"Nothing matched \u2014 the saved file is an untouched copy of the original.", "doc.on.doc",
                 ReviewStyle::plain, ""}};
    const auto& preview = report.preview;
    // Sizes are unsigned while formatCount is given a signed 64-bit number, so the cast is kept in
    // one place.
    auto count = [](std::size_t size, std::string_view one, std::string_view other) {
        return formatCount(static_cast<std::int64_t>(size), one, other);
    };
    std::vector<ReviewLine> lines{{"Saved a repaired copy.", "checkmark.circle.fill", ReviewStyle::success, ""}};
    // Each count is tested before its line is added, so the report never says that zero things
    // changed. The first and last lines are unconditional.
    if (preview.totalChanges() >= 1)
        lines.push_back({"Saved. " + formatCount(preview.totalChanges(), "place", "places") + " changed in " +
                             count(report.changedParts.size(), "part", "parts") + ".",
                         "", ReviewStyle::plain, ""});
    // The verb is part of both noun forms because it changes with the number: "slide is" against
    // "slides are".
    if (!preview.revealedSlides.empty())
        lines.push_back({count(preview.revealedSlides.size(), "hidden slide is", "hidden slides are") + " now visible.",
                         "", ReviewStyle::plain, ""});
    if (preview.totalThemeSlots() >= 1)
        lines.push_back({formatCount(preview.totalThemeSlots(), "theme setting", "theme settings") + " changed.", "",
                         ReviewStyle::plain, ""});
    if (!preview.linkEffects.empty())
        lines.push_back({count(preview.linkEffects.size(), "external link", "external links") + " updated.", "",
                         ReviewStyle::plain, ""});
    if (!preview.propertyEffects.empty())
        lines.push_back(
            {count(preview.propertyEffects.size(), "document property", "document properties") + " updated.", "",
             ReviewStyle::plain, ""});
    if (const auto removed = preview.removedMasters(); !removed.empty()) {
        // Adds up the parts over the removed masters: two masters with 3 and 4 removed parts are
        // reported as 7 parts.
        std::size_t parts = 0;
        for (const auto& master : removed) parts += master.removedParts.size();
        lines.push_back({count(removed.size(), "slide master", "slide masters") + " removed, and " +
                             count(parts, "part", "parts") + " with them.",
                         "trash", ReviewStyle::plain, ""});
    }
    lines.push_back(
        {"Everything this repair did not touch was copied through unchanged. The original file was not modified.", "",
         ReviewStyle::footnoteSecondary, ""});
    return lines;
}

// Builds the list from scratch on each call. Actions come first, then the effects by kind, then
// what was skipped, and finally messages.
std::vector<ReviewRow> ReviewTab::rows() const {
    const auto& repair = page_.repair();
    const auto& inspector = page_.inspector();
    std::vector<ReviewRow> rows;
    // The name declared in this condition is also in scope in the else branch, where it is known
    // to hold a preview.
    if (const auto& preview = repair.preview(); !preview) {
        rows.push_back(textRow(hint, "", ReviewStyle::secondary));
    } else {
        // A comparison needs an open file, the fingerprint taken with the preview and at least one
        // slide. makeComparison() replaces a missing url or fingerprint with an empty value, so
        // this test is what keeps the offer to cases with real ones.
        if (inspector.url() && repair.previewedFingerprint() && !comparisonPages(inspector.masters()).empty())
            rows.push_back({ReviewRow::Kind::compareSlides, {compareTitle, "", ReviewStyle::plain, ""}, {}});
        if (preview->unclassifiedSites)
            rows.push_back({ReviewRow::Kind::classifyList, {classifyTitle, "", ReviewStyle::plain, ""}, {}});
        if (preview->typographySites)
            rows.push_back({ReviewRow::Kind::changesList, {changesTitle, "", ReviewStyle::plain, ""}, {}});
        // The excluded places live in the repair model and not in the preview, so the button stays
        // available even if the exclusions left the preview with nothing to change.
        if (!repair.excludedTypographySites().empty())
            rows.push_back({ReviewRow::Kind::restoreButton, {restoreTitle, "", ReviewStyle::plain, ""}, {}});
        for (const auto& effect : preview->effects)
            if (effect.total() > 0) rows.push_back(effectRow(effect));
        for (const auto& effect : preview->themeEffects) rows.push_back(themeRow(effect));
        for (const auto& merge : preview->masterMergeEffects) rows.push_back(mergeRow(merge));
        for (const auto& removal : preview->masterRemovalEffects) rows.push_back(removalRow(removal));
        for (const auto slide : preview->revealedSlides)
            rows.push_back(textRow("Show Slide " + str(slide) + " in the slide show", "eye", ReviewStyle::plain));
        for (const auto& link : preview->linkEffects) rows.push_back(linkRow(link));
        for (const auto& property : preview->propertyEffects) rows.push_back(propertyRow(property));
        for (const auto& skip : preview->normalizationSkips)
            rows.push_back(
                {ReviewRow::Kind::line,
                 {(skip.font ? skip.font->rawValue : std::string("\u2014")) + " \u2014 " + skipReasonText(skip.reason),
                  "hand.raised", ReviewStyle::secondary, formatCount(skip.count)},
                 {}});
        if (preview->changesNothing()) rows.push_back(textRow(nothingMatches, "info.circle", ReviewStyle::secondary));
    }
    // Outside the branch above, so a notice is shown with or without a preview, and as the last
    // row.
    if (const auto& notice = repair.notice()) rows.push_back(textRow(*notice, "info.circle", ReviewStyle::secondary));
    return rows;
}

// Allocates a new comparison on each call and keeps no pointer to it, so the caller must see to
// its lifetime. The plan is built from the drafts as they stand now, while the fingerprint is the
// one stored for the preview.
SlideComparison* ReviewTab::makeComparison() const {
    const auto& repair = page_.repair();
    const auto& inspector = page_.inspector();
    return new SlideComparison(inspector.url().value_or(std::filesystem::path()), repair.buildPlan(),
                               repair.previewedFingerprint().value_or(std::string()),
                               comparisonPages(inspector.masters()), comparisonRenderer);
}

// Leaves one place out of the repair. buildPlan() copies the excluded set into the plan, so the
// new preview has to start after the edit.
void ReviewTab::excludeSite(const TypographySite& site) {
    page_.repair().editExcludedTypographySites([&](auto& sites) { sites.insert(site); });
    page_.repair().discardPreview();
    page_.startPreview();
}

void ReviewTab::setRole(TypographyRole role, const TypographySite& site) {
    // Assigns even if the site already has a role, so a second choice replaces the first; a plain
    // insert would keep the old one.
    page_.repair().editRoleOverrides([&](auto& overrides) { overrides.insert_or_assign(site, role); });
    page_.repair().discardPreview();
    page_.startPreview();
}

// Empties the whole set at once. Role overrides are stored apart and stay as they are.
void ReviewTab::restoreExcludedLocations() {
    page_.repair().setExcludedTypographySites({});
    page_.repair().discardPreview();
    page_.startPreview();
}

void ReviewTab::inspectSavedCopy() {
    // A copy: opening another file resets the repair model, which forgets the saved copy while open() runs.
    if (const auto copy = page_.repair().savedCopyURL()) page_.inspector().open(*copy);
}

}  // namespace Tavolin
