/*
 * Derives the rows of an overview page from the inspector model, on every call and without
 * caching, so the results follow whatever the model holds at that moment. Before an inventory or
 * themes exist, counts read as zero and the theme list is empty. The same master data also feeds
 * installation, where a master's fonts and colors are turned into a named design and handed to the
 * library.
 */
#include <Tavolin/presentation/PresentationOverview.hpp>

#include <Platform/Text.hpp>
#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>

namespace Tavolin {

using namespace PresentationModel;

namespace {

DetailRow countRow(std::string id, std::string title, std::string value) {
    DetailRow row;
    row.id = std::move(id);
    row.title = std::move(title);
    row.values = {std::move(value)};
    return row;
}

// Gives zero both when there is no inventory yet and when the inventory has no entry for the kind;
// callers can't tell the two apart.
std::int64_t partCount(const InspectorModel& model, PresentationPartKind kind) {
    if (!model.inventory()) return 0;
    const auto& counts = model.inventory()->partCounts;
    const auto found = counts.find(kind);
    return found == counts.end() ? 0 : found->second;
}

std::string fontOrDash(const std::optional<Themes::FontName>& font) {
    return font ? font->rawValue : std::string("\u2014");
}

bool isBlank(const std::string& text) {
    return Platform::trimmingBlanks(text).empty();
}

}  // namespace

std::string PresentationOverview::fileName() const {
    return model_.url() ? model_.url()->filename().string() : std::string();
}

// Slides are counted from the inventory but masters from the themes, so the two figures depend on
// different parts of the model being present.
FormSection PresentationOverview::atAGlance() const {
    FormSection section{"At a Glance", "", std::nullopt, {}};
    const auto masters = model_.themes() ? model_.themes()->masters.size() : 0;
    section.rows.push_back(countRow("slides", "Slides", formatCount(partCount(model_, PresentationPartKind::slide))));
    section.rows.push_back(countRow("masters", "Slide Masters", formatCount(static_cast<std::int64_t>(masters))));
    section.rows.push_back(countRow("missingFonts", "Missing Fonts",
                                    formatCount(static_cast<std::int64_t>(model_.summary().missingFonts.size()))));
    // Unlike the other counts, a missing result is kept apart from zero: an empty list shows a
    // count of 0, while no list shows "Not evaluated".
    const auto& hidden = model_.hiddenSlides();
    section.rows.push_back(countRow("hiddenSlides", "Hidden Slides",
                                    hidden ? formatCount(static_cast<std::int64_t>(hidden->size())) : "Not evaluated"));
    // Marks the row just added, so this has to stay directly after its push_back.
    section.rows.back().valuesArePlaceholder = !hidden;
    return section;
}

FormSection PresentationOverview::moreAboutThisFile() const {
    FormSection section;
    // Walks the whole enumeration, so a kind the presentation lacks still gets a row with a zero
    // count, and the enumerator's name becomes the row id.
    for (const auto& [kind, name] : enumerationCases(PresentationPartKind{}))
        section.rows.push_back(countRow(std::string(name), pluralLabel(kind), formatCount(partCount(model_, kind))));
    const auto references = model_.inventory() ? model_.inventory()->fonts.size() : 0;
    section.rows.push_back(
        countRow("fontReferences", "Font references", formatCount(static_cast<std::int64_t>(references))));
    return section;
}

std::vector<OverviewThemeRow> PresentationOverview::themeRows() const {
    std::vector<OverviewThemeRow> rows;
    if (!model_.themes()) return rows;
    for (const auto& master : model_.themes()->masters) {
        const std::string number = std::to_string(master.masterIndex);
        rows.push_back({master.masterIndex, master.themeName.str(), fillIn("Master %lld", {number}),
                        fontOrDash(master.fonts.major.latin), fontOrDash(master.fonts.minor.latin),
                        fillIn("Install Master %lld to Office Library", {number})});
    }
    return rows;
}

std::vector<OverviewAuditRow> PresentationOverview::auditRows() const {
    std::vector<OverviewAuditRow> rows;
    for (auto check : auditChecks)
        rows.push_back({check, label(check), auditStatus(model_.audit(), model_.summary(), check)});
    return rows;
}

// Looks the master up by its own masterIndex, not by its position in the list, and returns a copy
// that stays valid if the themes are replaced.
std::optional<MasterThemes> PresentationOverview::master(std::int64_t masterIndex) const {
    if (!model_.themes()) return std::nullopt;
    for (const auto& master : model_.themes()->masters)
        if (master.masterIndex == masterIndex) return master;
    return std::nullopt;
}

// Builds a design whose name uniqueName has approved. A blank theme name falls back to
// extractedThemeName first, and the resulting name also fills in a blank font set or color set
// name; names that are already there are kept.
Themes::ThemeDesign PresentationOverview::extractedDesign(
    const MasterThemes& master, const std::function<std::string(const std::string&)>& uniqueName) {
    std::string base(Platform::trimmingBlanks(master.themeName.str()));
    if (base.empty()) base = extractedThemeName;
    const std::string name = uniqueName(base);
    auto fonts = master.fonts;
    if (isBlank(fonts.name)) fonts.name = name;
    auto colors = master.colors;
    if (isBlank(colors.name())) colors.setName(name);
    Themes::ThemeDesign design{
        Themes::ThemeID("extracted:" + name), name, std::move(fonts), std::move(colors), std::nullopt, std::nullopt};
    return design;
}

// Does nothing when canInstall() is false. The library itself supplies the unique name, so the new
// design is named against what is installed at that moment.
void PresentationOverview::installTheme(const MasterThemes& master) {
    if (!canInstall()) return;
    auto& library = library_;
    library.install(
        extractedDesign(master, [&library](const std::string& base) { return library.uniqueSchemeName(base); }));
}

}  // namespace Tavolin
