/*
 * Prepares font and language usage for display and passes the user's choices on. The row builders
 * are plain functions of their input and keep its order, while the class methods write to the
 * relay or the model: replacing a font sets up the editor, and marking a language changes the
 * expected set on which the footer's text depends.
 */
#include <Tavolin/presentation/TypographyInventory.hpp>

#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>

namespace Tavolin {

std::vector<FontRow> fontRows(const std::vector<FontUsage>& fonts) {
    std::vector<FontRow> rows;
    rows.reserve(fonts.size());
    for (const auto& usage : fonts) {
        FontRow row;
        row.id = usage.identity();
        row.isUnresolved = !usage.font;
        row.name = usage.font ? usage.font->rawValue : TypographyInventory::unresolvedName;
        row.detail = fillIn("%lld direct, %lld via theme", {formatCount(usage.direct), formatCount(usage.viaTheme)});
        // A usage without a font is unresolved and never also counted as missing, so a row carries
        // at most one of the two flags.
        row.isMissing = usage.font && usage.isMissing;
        row.countText = formatCount(usage.occurrences);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<LanguageRow> languageRows(const std::vector<LanguageUsage>& languages,
                                      const std::set<Themes::LanguageTag>& expected) {
    std::vector<LanguageRow> rows;
    rows.reserve(languages.size());
    for (const auto& usage : languages)
        rows.push_back({usage.tag.rawValue, formatCount(usage.occurrences), expected.contains(usage.tag)});
    return rows;
}

void TypographyInventory::setExpanded(const std::string& id, bool expanded) {
    if (expanded)
        expanded_.insert(id);
    else
        expanded_.erase(id);
}

void TypographyInventory::replaceFont(const FontRow& row) {
    if (!offersFontActions(row)) return;
    // The source font is set before the editor, so anything reacting to the editor change already
    // finds the right font.
    relay_.setSourceFont(row.name);
    relay_.setEditor(TypographyEditor::fonts);
}

void TypographyInventory::setExpected(const std::string& tag, bool expected) {
    auto languages = model_.expectedLanguages();
    const Themes::LanguageTag value(tag);
    // Leaves early when the mark already matches, which spares the model a needless update.
    if (expected == languages.contains(value)) return;
    if (expected)
        languages.insert(value);
    else
        languages.erase(value);
    model_.setExpectedLanguages(std::move(languages));
}

std::string TypographyInventory::languagesFooter() const {
    // With nothing marked there is no count to give, so this case comes before the others.
    if (model_.expectedLanguages().empty()) return unmarkedFooter;
    if (model_.isAuditing()) return checkingFooter;  // the count shown would be the last marks'
    const auto& counts = model_.summary().counts;
    const auto found = counts.find(PresentationModel::AuditCheck::languageConformance);
    return formatCount(found == counts.end() ? 0 : found->second, "place uses", "places use") +
           " a language you did not mark.";
}

}  // namespace Tavolin
