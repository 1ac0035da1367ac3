/*
 * Holds the state behind a bulk editor for fonts or proofing languages, the kind being fixed at
 * construction. Edits go to a private draft: each change copies it, alters the copy and hands it
 * to setDraft(), which signals only real differences. Choosing a destination is a round trip, as
 * choose() sets a target, chooserRows() lists the options and assign() writes the pick and clears
 * the target. Nothing reaches the repair model until confirm(), while presets are read from and
 * written to the user settings.
 */
#include <Tavolin/repair/BulkTypography.hpp>

#include <Platform/Identity.hpp>
#include <Platform/Locales.hpp>
#include <Platform/Text.hpp>
#include <Tavolin/ChangeNotification.hpp>
#include <Tavolin/InstalledFonts.hpp>
#include <Tavolin/UserDefaults.hpp>

#include <QByteArray>

namespace Tavolin {

using PresentationModel::FontDestination;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;

namespace {

bool isFonts(TypographyEditor editor) {
    return editor == TypographyEditor::fonts;
}

// The typeface a scheme's font set gives one script: Japanese prefers the set's "Jpan" supplemental font.
std::optional<Themes::FontName> typeface(const Themes::ThemeFontSet& set, TypographyScript script) {
    // Only Japanese has a fallback: without a "Jpan" entry it takes the East Asian font. An empty
    // result tells the caller that the set names no font for this script.
    switch (script) {
        case TypographyScript::western:
            return set.latin;
        case TypographyScript::japanese:
            if (const auto found = set.supplemental.find(Themes::ScriptTag("Jpan")); found != set.supplemental.end())
                return found->second;
            return set.eastAsian;
        case TypographyScript::other:
            return set.complexScript;
    }
    return std::nullopt;
}

}  // namespace

BulkTypography::BulkTypography(TypographyEditor editor, TypographyDraft draft, Environment environment, QObject* parent)
    : QObject(parent),
      editor_(editor),
      environment_(std::move(environment)),
      draft_(std::move(draft)),
      displayLocale_(Platform::defaultLocaleIdentifier()) {
    connect(&environment_.library, &LibraryModel::fontSchemesChanged, this, &BulkTypography::fontSchemesChanged);
    // canPreview() also looks at the typography stored in the repair model, so a change there can
    // alter the answer without touching the draft.
    connect(&environment_.repair, &RepairModel::typographyChanged, this, &BulkTypography::canPreviewChanged);
}

std::string BulkTypography::title() const {
    return isFonts(editor_) ? "Change All Fonts" : "Change Proofing Languages";
}

std::string BulkTypography::explanation() const {
    return isFonts(editor_) ? "Japanese uses the Japanese theme slot and East Asian runs tagged as Japanese. Symbol "
                              "fonts are preserved."
                            : "Changes existing primary and alternative language tags. Choose a destination for "
                              "each original language group.";
}

// A cell missing from the map means that its current font or language is kept; there is no stored
// value for that choice.
std::string BulkTypography::destinationLabel(const TypographyCell& cell) const {
    if (isFonts(editor_)) {
        if (const auto found = draft_.fonts.find(cell); found != draft_.fonts.end()) return label(found->second);
    } else if (const auto found = draft_.languages.find(cell); found != draft_.languages.end()) {
        return found->second.rawValue;
    }
    return DestinationChooser::keepCurrentTitle;
}

std::string BulkTypography::accessibleLabel(const TypographyCell& cell) const {
    return label(cell.role) + ", " + label(cell.script, editor_) + ", " + destinationLabel(cell);
}

std::vector<TypographyCell> BulkTypography::cells(TypographyScript script) {
    std::vector<TypographyCell> column;
    for (const auto& cell : TypographyCell::allCells())
        if (cell.script == script) column.push_back(cell);
    return column;
}

std::vector<TypographyCell> BulkTypography::cells(TypographyRole role) {
    std::vector<TypographyCell> row;
    for (const auto& cell : TypographyCell::allCells())
        if (cell.role == role) row.push_back(cell);
    return row;
}

// The query is emptied before the target appears, so a chooser does not start with the previous
// search. The new UUID gives every opening its own identity, even for the same cells.
void BulkTypography::choose(std::string label, std::vector<TypographyCell> cells) {
    setQuery({});
    setTarget(DestinationSelection{Platform::makeUUID(), std::move(label), std::move(cells)});
}

void BulkTypography::setQuery(std::string query) {
    setNotifying(this, &BulkTypography::queryChanged, query_, std::move(query));
}

std::vector<DestinationRow> BulkTypography::chooserRows() const {
    if (isFonts(editor_)) return DestinationChooser::fontRows(installedFontFamilies(), query_);
    std::vector<Themes::LanguageTag> used;
    // Languages the presentation uses are offered too, even when the platform's list does not know
    // them.
    for (const auto& usage : environment_.inspector.languages()) used.push_back(usage.tag);
    return DestinationChooser::languageRows(DestinationChooser::languageIdentifiers(), used, query_, displayLocale_);
}

void BulkTypography::assign(const TypographyDestination& destination, const std::vector<TypographyCell>& cells) {
    // All cells are changed in one copy, so assigning a whole row or column signals once instead
    // of once per cell.
    TypographyDraft draft = draft_;
    // A destination that isn't of this editor's type, such as the "keep current" choice, removes
    // the cell's entry.
    for (const auto& cell : cells) {
        if (isFonts(editor_)) {
            if (const auto* font = std::get_if<FontDestination>(&destination))
                draft.fonts.insert_or_assign(cell, *font);
            else
                draft.fonts.erase(cell);
        } else if (const auto* tag = std::get_if<Themes::LanguageTag>(&destination)) {
            draft.languages.insert_or_assign(cell, *tag);
        } else {
            draft.languages.erase(cell);
        }
    }
    setDraft(std::move(draft));
    setTarget(std::nullopt);
}

void BulkTypography::cancelChooser() {
    setTarget(std::nullopt);
}

std::string BulkTypography::sourceTitle() const {
    return draft_.source ? label(*draft_.source) : allFontsTitle;
}

std::vector<BulkTypography::SourceItem> BulkTypography::sourceItems() const {
    std::vector<SourceItem> items = {{allFontsTitle, std::nullopt}};
    for (const auto role : {Themes::ThemeFontRole::major, Themes::ThemeFontRole::minor}) {
        const auto theme = FontDestination::theme(role);
        items.push_back({label(theme), theme});
    }
    // An untitled entry with its flag set divides the fixed choices from the fonts found in the
    // presentation.
    items.push_back({{}, std::nullopt, true});
    // Usages without a resolved font are skipped, since there is no name to select them by.
    for (const auto& usage : environment_.inspector.fonts())
        if (usage.font) items.push_back({usage.font->rawValue, FontDestination::named(*usage.font)});
    return items;
}

void BulkTypography::setSource(std::optional<FontDestination> source) {
    TypographyDraft draft = draft_;
    draft.source = std::move(source);
    setDraft(std::move(draft));
}

bool BulkTypography::showsFontSchemes() const {
    return isFonts(editor_) && !environment_.library.fontSchemes().empty();
}

// Headings take the scheme's major set and the remaining roles its minor set, except that the role
// "other" is left as it was. Where the scheme has no font for a script, the earlier choice is
// erased, so no font from a previous scheme lingers: a heading in Japanese with neither "Jpan" nor
// East Asian font goes back to keeping its current one.
void BulkTypography::applyFontScheme(const Themes::ThemeFontScheme& scheme) {
    TypographyDraft draft = draft_;
    for (const auto& cell : TypographyCell::allCells()) {
        if (cell.role == TypographyRole::other) continue;
        const auto& set = cell.role == TypographyRole::heading ? scheme.major : scheme.minor;
        if (const auto font = typeface(set, cell.script))
            draft.fonts.insert_or_assign(cell, FontDestination::named(*font));
        else
            draft.fonts.erase(cell);
    }
    setDraft(std::move(draft));
}

std::vector<std::string> BulkTypography::fontSchemeNames() const {
    std::vector<std::string> names;
    for (const auto& scheme : environment_.library.fontSchemes()) names.push_back(scheme.displayName);
    return names;
}

void BulkTypography::applyFontScheme(std::size_t index) {
    const auto& schemes = environment_.library.fontSchemes();
    // The index refers to the list as it is now, which may have shrunk since the names were
    // fetched; one past the end is ignored.
    if (index < schemes.size()) applyFontScheme(schemes[index].value);
}

// Reads and decodes the settings on each call, so callers that need several facts should hold on
// to one result.
TypographyPresets BulkTypography::presets() const {
    const QByteArray stored = openUserDefaults(environment_.settingsFile)->value(presetsKey).toByteArray();
    return TypographyPresets::decode(std::string_view(stored.constData(), static_cast<std::size_t>(stored.size())));
}

std::vector<std::string> BulkTypography::presetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : presets().mappings) names.push_back(entry.first);
    return names;
}

// A value that is unreadable as a whole takes precedence over single unreadable presets, whose
// names are listed after the message.
std::optional<std::string> BulkTypography::presetsWarning() const {
    const TypographyPresets stored = presets();
    if (stored.unreadableValue) return unreadablePresetsMessage;
    if (stored.unreadable.empty()) return std::nullopt;
    std::string names;
    for (const auto& name : stored.unreadableNames()) names += (names.empty() ? "" : ", ") + name;
    return unreadableMembersMessage + names;
}

void BulkTypography::setPresetName(std::string name) {
    setNotifying(this, &BulkTypography::presetNameChanged, presetName_, std::move(name));
}

bool BulkTypography::canSavePreset() const {
    return !Platform::isWhiteSpaceOnly(presetName_);
}

// Stores the whole draft, fonts and languages alike, whichever editor is open.
void BulkTypography::savePreset() {
    if (!canSavePreset()) return;
    TypographyPresets stored = presets();
    stored.save(presetName_, draft_);
    // Encoding comes before the settings are opened, so a failure leaves the stored presets as
    // they were and sends no signal.
    const auto text = stored.encode();
    if (!text) return;
    const auto settings = openUserDefaults(environment_.settingsFile);
    // A value nobody could read is kept aside rather than lost to the new one.
    if (stored.unreadableValue)
        settings->setValue(unreadablePresetsKey, QByteArray::fromStdString(*stored.unreadableValue));
    settings->setValue(presetsKey, QByteArray::fromStdString(*text));
    Q_EMIT presetsChanged();
}

// Takes over only the half this editor works on, so a preset loaded in the font editor leaves the
// draft's languages alone. An unknown name changes nothing.
void BulkTypography::loadPreset(const std::string& name) {
    const TypographyPresets stored = presets();
    const auto found = stored.mappings.find(name);
    if (found == stored.mappings.end()) return;
    TypographyDraft draft = draft_;
    if (isFonts(editor_)) {
        draft.fonts = found->second.fonts;
        draft.source = found->second.source;
    } else {
        draft.languages = found->second.languages;
    }
    setDraft(std::move(draft));
}

bool BulkTypography::canPreview() const {
    // An empty draft can still be previewed when the repair model holds rules, because confirming
    // it is how those rules are cleared.
    return !draft_.rules().empty() || !environment_.repair.typography().rules().empty();
}

void BulkTypography::confirm() {
    // The draft is handed over before the preview is requested, so the preview works with the new
    // rules.
    environment_.repair.setTypography(draft_, environment_.undo);
    // Closing may end this object; the relay outlives it.
    CommandRelay& relay = environment_.relay;
    Q_EMIT dismissRequested();
    relay.requestPreview();
}

void BulkTypography::cancel() {
    Q_EMIT dismissRequested();
}

void BulkTypography::setDraft(TypographyDraft draft) {
    // An equal draft stops here without signals. Otherwise canPreviewChanged is sent even if the
    // answer stayed the same.
    if (!assignIfChanged(draft_, std::move(draft))) return;
    Q_EMIT draftChanged();
    Q_EMIT canPreviewChanged();
}

void BulkTypography::setTarget(std::optional<DestinationSelection> target) {
    setNotifying(this, &BulkTypography::targetChanged, target_, std::move(target));
}

}  // namespace Tavolin
