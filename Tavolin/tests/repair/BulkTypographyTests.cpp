// The bulk typography sheet without widgets: the cells and their groups, the
// destination chooser's rows, Office font schemes, saved mappings in the
// settings (an unreadable one keeps the others) and handing the draft over.
#include <Tavolin/repair/BulkTypography.hpp>

#include "../TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Themes/SchemeFileCodec.hpp>

#include <QSettings>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Tavolin;
using PresentationModel::FontDestination;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;
using Themes::LanguageTag;
using Themes::ThemeFontRole;
namespace Chooser = Tavolin::DestinationChooser;

FontDestination named(const std::string& font) {
    return FontDestination::named(Themes::FontName(font));
}

constexpr TypographyCell headingsLatin{TypographyRole::heading, TypographyScript::western};
constexpr TypographyCell headingsJapanese{TypographyRole::heading, TypographyScript::japanese};
// In a font scheme this script takes the complex script font, as bodyOther does further down with
// "Brand CS Text".
constexpr TypographyCell headingsOther{TypographyRole::heading, TypographyScript::other};
constexpr TypographyCell bodyLatin{TypographyRole::body, TypographyScript::western};
constexpr TypographyCell bodyJapanese{TypographyRole::body, TypographyScript::japanese};
constexpr TypographyCell bodyOther{TypographyRole::body, TypographyScript::other};
constexpr TypographyCell otherLatin{TypographyRole::other, TypographyScript::western};

// The two halves differ on purpose: headings have no complex script font and may have a Japanese
// supplement, while body text has a complex script font and never a supplement. The scheme test
// needs both gaps to see what is mapped, what falls back and what is left out.
Themes::ThemeFontScheme brandScheme(bool withJapaneseSupplement) {
    Themes::ThemeFontScheme scheme{Themes::ThemeID("B"), "Brand", {}, {}};
    scheme.major = {.latin = Themes::FontName("Brand Display"), .eastAsian = Themes::FontName("Brand EA Display")};
    if (withJapaneseSupplement) scheme.major.supplemental.emplace(Themes::ScriptTag("Jpan"), "Brand JP Display");
    scheme.minor = {.latin = Themes::FontName("Brand Text"),
                    .eastAsian = Themes::FontName("Brand EA Text"),
                    .complexScript = Themes::FontName("Brand CS Text")};
    return scheme;
}

// The settings live in a file in the test's temporary folder, so the user's own settings are not
// touched. Sheets built within one test share that file and these models, which is how one sheet
// finds the mappings that another has saved.
class BulkTypographyTest : public TavolinTesting::TemporaryFolderTest {
protected:
    QString settingsFile() const { return QString::fromStdString((folder / "settings.conf").string()); }

    BulkTypography::Environment environment() { return {repair, library, inspector, relay, &undo, settingsFile()}; }

    // QSettings objects on the same file in one process see each other's changes at once, so a
    // fresh one reads what a sheet has just saved. A key that is missing gives an empty string.
    std::string stored(const char* key = BulkTypography::presetsKey) const {
        return QSettings(settingsFile(), QSettings::IniFormat).value(key).toByteArray().toStdString();
    }
    // Call this before building the sheet that should find the value; the tests here fill the
    // settings first and construct afterwards.
    void store(const std::string& json) const {
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue(BulkTypography::presetsKey, QByteArray::fromStdString(json));
    }

    // A deck with Arial (Japanese tagged) and Meiryo in a language no locale knows.
    bool openDeck() {
        PresentationTestSupport::PresentationBuilder builder;
        builder.slides.push_back({.shapes = {PresentationTestSupport::ShapeSpec::textBox(
                                      {{.text = "One", .latin = "Arial", .lang = "ja-JP"},
                                       {.text = "Two", .latin = "Arial", .lang = "ja-JP"},
                                       {.text = "Three", .latin = "Meiryo", .lang = "qx-ZZ"}})}});
        inspector.open(builder.writeTo(folder / "deck.pptx"));
        // The wait comes first, and && stops there if it times out, so the inventory is read only
        // after loading has ended. True therefore means that the deck was opened and inspected.
        return TavolinTesting::waitUntil([&] { return !inspector.isLoading(); }) && inspector.inventory();
    }

    RepairModel repair;
    LibraryModel library{settingsFile()};
    InspectorModel inspector{InspectionServices::engine()};
    CommandRelay relay;
    // Declared last and so destroyed first, while the models that its steps may restore still
    // exist.
    QUndoStack undo;
};

TEST_F(BulkTypographyTest, AFreshSheetKeepsEveryCellAndOffersNothingToPreviewOrLoad) {
    BulkTypography sheet(TypographyEditor::fonts, {}, environment());
    EXPECT_EQ(sheet.title(), "Change All Fonts");
    for (const auto& cell : TypographyCell::allCells()) EXPECT_EQ(sheet.destinationLabel(cell), "Keep current");
    EXPECT_EQ(sheet.accessibleLabel(bodyJapanese), "Body, Japanese, Keep current");
    EXPECT_EQ(sheet.sourceTitle(), "All fonts");
    // Nothing can be previewed because the draft has no rules and the repair model holds none
    // either; the confirm test at the end shows that rules in the model alone are enough.
    EXPECT_FALSE(sheet.canPreview());
    EXPECT_TRUE(sheet.presetNames().empty());
    EXPECT_FALSE(sheet.presetsWarning());
    EXPECT_FALSE(sheet.showsFontSchemes());

    // The same cell has both a font and a language here. The label must come from the mode's own
    // map, giving "en-GB" and not "Arial".
    BulkTypography languages(TypographyEditor::languages,
                             {.fonts = {{bodyLatin, named("Arial")}}, .languages = {{bodyLatin, LanguageTag("en-GB")}}},
                             environment());
    EXPECT_EQ(languages.title(), "Change Proofing Languages");
    EXPECT_EQ(languages.destinationLabel(bodyLatin), "en-GB");
    // In languages mode the western script is called "English".
    EXPECT_EQ(languages.accessibleLabel(bodyLatin), "Body, English, en-GB");
    EXPECT_TRUE(languages.canPreview());
}

// Each group the grid opens the chooser for, and what a pick writes: only the mode's own map.
TEST_F(BulkTypographyTest, APickWritesTheGroupsCellsInTheModesMapOnly) {
    const TypographyDraft start{.fonts = {{headingsLatin, named("Arial")}},
                                .languages = {{headingsLatin, LanguageTag("en-US")},
                                              {headingsOther, LanguageTag("ar-SA")},
                                              {bodyLatin, LanguageTag("en-US")}},
                                .source = named("Calibri")};
    BulkTypography fonts(TypographyEditor::fonts, start, environment());
    fonts.choose("Japanese", BulkTypography::cells(TypographyScript::japanese));
    ASSERT_TRUE(fonts.target());
    // A script's group runs through the roles in the order heading, body, other. The comparison is
    // between vectors, so the order counts as well as the content.
    EXPECT_EQ(fonts.target()->cells,
              (std::vector<TypographyCell>{
                  headingsJapanese, bodyJapanese, {TypographyRole::other, TypographyScript::japanese}}));
    fonts.assign(FontDestination::theme(ThemeFontRole::minor), fonts.target()->cells);
    EXPECT_FALSE(fonts.target());
    // Three Japanese cells were added to the one for Latin headings that the draft began with,
    // which makes four.
    EXPECT_EQ(fonts.draft().fonts.size(), 4u);
    EXPECT_EQ(fonts.destinationLabel(bodyJapanese), "Theme body font");
    EXPECT_EQ(fonts.draft().languages, start.languages);
    EXPECT_EQ(fonts.draft().source, start.source);

    // "Keep current" for the Headings row in languages mode: its tags go, fonts and source stay.
    BulkTypography languages(TypographyEditor::languages, start, environment());
    languages.choose("Headings", BulkTypography::cells(TypographyRole::heading));
    // An empty choice erases entries instead of storing one. The tags for headings in western and
    // other script go, the Japanese heading cell had none, and the body tag is outside the group.
    languages.assign(std::monostate{}, languages.target()->cells);
    EXPECT_EQ(languages.draft().languages, (std::map<TypographyCell, LanguageTag>{{bodyLatin, LanguageTag("en-US")}}));
    EXPECT_EQ(languages.draft().fonts, start.fonts);
    EXPECT_EQ(languages.draft().source, start.source);
}

TEST_F(BulkTypographyTest, EveryOpeningIsNewAndCancelLeavesTheDraft) {
    BulkTypography sheet(TypographyEditor::fonts, {}, environment());
    const auto& all = TypographyCell::allCells();
    sheet.choose("Set all destinations", {all.begin(), all.end()});
    // Copied, because cancelling removes the target, and the id is needed later to show that the
    // next opening gets a new one.
    const std::string first = sheet.target()->id;
    sheet.setQuery("Deja");
    sheet.cancelChooser();
    EXPECT_FALSE(sheet.target());
    EXPECT_EQ(sheet.draft(), TypographyDraft{});
    EXPECT_EQ(sheet.query(), "Deja");  // until the next opening

    sheet.choose("Keep current", {bodyLatin});
    EXPECT_NE(sheet.target()->id, first);
    EXPECT_EQ(sheet.target()->label, "Keep current");
    EXPECT_EQ(sheet.query(), "");
}

TEST_F(BulkTypographyTest, OfficeFontSchemesMapHeadingsAndBodyPerScript) {
    // One entry must survive and one must be replaced: the scheme has nothing for text of the
    // other role, but its body complex script font overwrites "Old".
    const TypographyDraft start{.fonts = {{otherLatin, named("Keep Me")}, {bodyOther, named("Old")}},
                                .languages = {{bodyLatin, LanguageTag("en-US")}},
                                .source = named("Arial")};
    for (const bool supplement : {true, false}) {
        SCOPED_TRACE(supplement);
        BulkTypography sheet(TypographyEditor::fonts, start, environment());
        sheet.applyFontScheme(brandScheme(supplement));
        // The whole map is compared, so an extra entry fails too. Japanese headings take the
        // "Jpan" supplement if there is one and otherwise the East Asian font; Japanese body text
        // has no supplement and gets "Brand EA Text" in both rounds.
        const std::map<TypographyCell, FontDestination> expected = {
            {headingsLatin, named("Brand Display")},
            {headingsJapanese, named(supplement ? "Brand JP Display" : "Brand EA Display")},
            {bodyLatin, named("Brand Text")},
            {bodyJapanese, named("Brand EA Text")},
            {bodyOther, named("Brand CS Text")},
            {otherLatin, named("Keep Me")},  // unclassified text is never touched
        };
        EXPECT_EQ(sheet.draft().fonts, expected);  // no complex script heading font: no Headings × Other mapping
        EXPECT_EQ(sheet.draft().languages, start.languages);
        EXPECT_EQ(sheet.draft().source, start.source);
    }
}

TEST_F(BulkTypographyTest, TheSourceMenuOffersTheThemeFontsAndThePresentationsFonts) {
    ASSERT_TRUE(openDeck());
    BulkTypography sheet(TypographyEditor::fonts, {}, environment());
    std::vector<std::string> titles;
    // Separators are kept as "-" because they take up an index like other items, which the lookup
    // by position below depends on.
    for (const auto& item : sheet.sourceItems()) titles.push_back(item.isSeparator ? "-" : item.title);
    // Checked with ASSERT because the next step moves an iterator six places on, which a shorter
    // list would not allow.
    ASSERT_GE(titles.size(), 6u);
    EXPECT_EQ(
        std::vector(titles.begin(), titles.begin() + 6),
        (std::vector<std::string>{"All fonts", "Theme headings font", "Theme body font", "-", "Arial", "Meiryo"}));
    // Index 4 is "Arial", the first font after three fixed items and the separator. Passing the
    // item's own source back is what a pick from the menu amounts to.
    sheet.setSource(sheet.sourceItems()[4].source);
    EXPECT_EQ(sheet.sourceTitle(), "Arial");
    sheet.setSource(FontDestination::theme(ThemeFontRole::major));
    EXPECT_EQ(sheet.sourceTitle(), "Theme headings font");
}

TEST(DestinationChooser, LanguageRowsAreSortedByCodePointAndFoundByTheirNames) {
    const std::set<std::string> known = {"ja-JP", "en-US", "de", "zh-Hant-TW"};
    // "ja-JP" is also among the known tags and must give one row, not two. The other two have no
    // known name, so their tag stands in for it, as in "Zz · Zz".
    const std::vector<LanguageTag> used = {LanguageTag("qx-ZZ"), LanguageTag("ja-JP"), LanguageTag("Zz")};
    std::vector<std::string> titles;
    for (const auto& row : Chooser::languageRows(known, used, "", "en_US")) titles.push_back(row.title);
    // The order follows the tags, not the names shown: capital "Z" sorts before the small letters,
    // so "Zz" comes before "de", and "Chinese" is last because its tag begins with "zh".
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Keep current", "Zz \u00B7 Zz", "German \u00B7 de",
                                        "English (United States) \u00B7 en-US", "Japanese (Japan) \u00B7 ja-JP",
                                        "qx-ZZ \u00B7 qx-ZZ", "Chinese (Traditional, Taiwan) \u00B7 zh-Hant-TW"}));

    // A search looks at both the name and the tag and ignores case: "taiwan" is found in a name,
    // "JA-jp" in a tag.
    const struct {
        const char* query;
        std::vector<std::string> tags;
    } searches[] = {
        {"Japan", {"ja-JP"}}, {"JA-jp", {"ja-JP"}}, {"taiwan", {"zh-Hant-TW"}}, {"qx", {"qx-ZZ"}}, {"nothing", {}}};
    for (const auto& search : searches) {
        SCOPED_TRACE(search.query);
        const auto rows = Chooser::languageRows(known, used, search.query, "en_US");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().title, "Keep current");
        std::vector<std::string> tags;
        // Starts after "Keep current", which stays even when nothing matches and holds no tag;
        // std::get would throw on it.
        for (auto row = rows.begin() + 1; row != rows.end(); ++row)
            tags.push_back(std::get<LanguageTag>(row->destination).rawValue);
        EXPECT_EQ(tags, search.tags);
    }
}

TEST(DestinationChooser, PlatformIdentifiersBecomeTagsWithoutVariantsOrRoot) {
    // "en_US" and "en-US" become the same tag and merge. An identifier with a variant after "@" is
    // dropped whole, not cut short, so "ja-JP" is missing from the result.
    EXPECT_EQ(Chooser::languageTags({"en_US", "zh_Hant_TW", "root", "ja_JP@calendar=japanese", "en-US", "de"}),
              (std::set<std::string>{"de", "en-US", "zh-Hant-TW"}));
    // This list depends on the platform, so apart from one common tag only its form is checked.
    const auto& tags = Chooser::languageIdentifiers();
    EXPECT_TRUE(tags.contains("ja-JP"));
    for (const auto& tag : tags) {
        EXPECT_EQ(tag.find_first_of("@_"), std::string::npos) << tag;
        EXPECT_NE(tag, "root");
    }
}

TEST(DestinationChooser, FontRowsKeepTheThemeFontsWhateverTheSearch) {
    // The families differ in case so that one search for "DEJAVU" has to find both spellings.
    const std::vector<std::string> families = {"DejaVu Sans", "Noto Serif CJK JP", "dejavu mono"};
    const auto titles = [&](const char* query) {
        std::vector<std::string> list;
        for (const auto& row : Chooser::fontRows(families, query)) list.push_back(row.title);
        return list;
    };
    EXPECT_EQ(titles("DEJAVU"), (std::vector<std::string>{"Keep current", "Theme headings font", "Theme body font",
                                                          "DejaVu Sans", "dejavu mono"}));
    EXPECT_EQ(titles("Helvetica"),
              (std::vector<std::string>{"Keep current", "Theme headings font", "Theme body font"}));
    const auto rows = Chooser::fontRows(families, "");
    // Three fixed rows and three families make six, which also puts the first family at index 3
    // for the checks below.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].destination, TypographyDestination(FontDestination::theme(ThemeFontRole::major)));
    EXPECT_EQ(rows[3].sampleFamily, "DejaVu Sans");
    EXPECT_EQ(rows[3].destination, TypographyDestination(named("DejaVu Sans")));
    EXPECT_FALSE(rows[0].sampleFamily);
}

TEST_F(BulkTypographyTest, TheLanguageChooserListsThePresentationsOwnTags) {
    ASSERT_TRUE(openDeck());
    BulkTypography sheet(TypographyEditor::languages, {}, environment());
    // Language names depend on the display locale, so it is fixed to keep the result the same on
    // any machine.
    sheet.setDisplayLocale("en_US");
    sheet.choose("Body", BulkTypography::cells(TypographyRole::body));
    sheet.setQuery("qx");
    const auto rows = sheet.chooserRows();
    // "Keep current" and one match. The tag "qx-ZZ" comes from the third text run of the deck, so
    // finding it shows that the chooser takes in the presentation's own languages.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].title, "qx-ZZ \u00B7 qx-ZZ");
}

TEST_F(BulkTypographyTest, SavedMappingsAreStoredUnderTheNameAsTypedAndLoadPerMode) {
    const TypographyDraft brand{.fonts = {{headingsLatin, named("Brand Display")}},
                                .languages = {{bodyLatin, LanguageTag("en-GB")}},
                                .source = named("Arial")};
    BulkTypography sheet(TypographyEditor::fonts, brand, environment());
    // A name of spaces alone cannot be saved, but spaces around a real name are kept: " Brand "
    // and "Brand" are different keys.
    sheet.setPresetName("   ");
    EXPECT_FALSE(sheet.canSavePreset());
    sheet.setPresetName(" Brand ");
    ASSERT_TRUE(sheet.canSavePreset());
    sheet.savePreset();
    // The stored form is compared exactly. A map keyed by cells is written as a flat array in
    // which each cell is followed by its value, so a readable array has an even number of
    // elements.
    EXPECT_EQ(stored(),
              R"({" Brand ":{"fonts":[{"role":"heading","script":"western"},{"named":{"_0":"Brand Display"}}],)"
              R"("languages":[{"role":"body","script":"western"},"en-GB"],"source":{"named":{"_0":"Arial"}}}})");
    EXPECT_EQ(sheet.presetName(), " Brand ");

    sheet.assign(FontDestination::theme(ThemeFontRole::minor), {bodyLatin});
    // The name is still in the field after the first save, so this writes to the same key and
    // leaves one mapping, not two.
    sheet.savePreset();  // the later draft replaces the earlier one
    EXPECT_EQ(sheet.presets().mappings, (std::map<std::string, TypographyDraft>{{" Brand ", sheet.draft()}}));

    const TypographyDraft other{.fonts = {{otherLatin, named("Other")}},
                                .languages = {{otherLatin, LanguageTag("fr-FR")}}};
    BulkTypography languages(TypographyEditor::languages, other, environment());
    EXPECT_EQ(languages.presetNames(), std::vector<std::string>{" Brand "});
    languages.loadPreset(" Brand ");
    // In languages mode a load takes over the tags alone. The fonts stay those of the open draft,
    // and "Arial" as source is not picked up.
    EXPECT_EQ(languages.draft(), (TypographyDraft{.fonts = other.fonts, .languages = brand.languages}));
    languages.loadPreset("Brand");  // not stored: nothing happens
    EXPECT_EQ(languages.draft().languages, brand.languages);

    BulkTypography fonts(TypographyEditor::fonts, other, environment());
    fonts.loadPreset(" Brand ");
    // In fonts mode the source comes along with the fonts, including the body font added before
    // the second save, while the languages stay as they were.
    EXPECT_EQ(fonts.draft(),
              (TypographyDraft{.fonts = sheet.draft().fonts, .languages = other.languages, .source = named("Arial")}));
}

// One mapping that cannot be read hides none of the others, and a save writes it back as it was.
TEST_F(BulkTypographyTest, UnreadableMappingsAreKeptAndNamed) {
    // A cell without the font that should follow it: valid JSON, but an array of odd length that
    // cannot be read as pairs.
    const std::string odd = R"({"fonts":[{"role":"heading","script":"western"}],"languages":[]})";
    // Here the form is right, but "title" is not one of the roles.
    const std::string unknownRole =
        R"({"fonts":[{"role":"title","script":"western"},{"named":{"_0":"A"}}],"languages":[]})";
    store(R"({"Good":{"fonts":[],"languages":[]},"Odd":)" + odd + R"(,"Role":)" + unknownRole + "}");
    BulkTypography sheet(TypographyEditor::fonts, {.fonts = {{bodyLatin, named("New")}}}, environment());
    EXPECT_EQ(sheet.presetNames(), std::vector<std::string>{"Good"});
    EXPECT_EQ(sheet.presetsWarning(), "Some saved mappings could not be read and are kept as they are: Odd, Role");

    sheet.setPresetName("New");
    sheet.savePreset();
    // The new mapping takes its place by name between "Good" and "Odd", and both unreadable ones
    // come back character for character. A draft without a source writes no "source" key.
    EXPECT_EQ(stored(), R"({"Good":{"fonts":[],"languages":[]},"New":{"fonts":[{"role":"body","script":"western"},)"
                        R"({"named":{"_0":"New"}}],"languages":[]},"Odd":)" +
                            odd + R"(,"Role":)" + unknownRole + "}");

    // Saving under an unreadable mapping's name replaces it.
    sheet.setPresetName("Odd");
    sheet.savePreset();
    EXPECT_EQ(sheet.presetNames(), (std::vector<std::string>{"Good", "New", "Odd"}));
    EXPECT_EQ(sheet.presetsWarning(), "Some saved mappings could not be read and are kept as they are: Role");
}

TEST_F(BulkTypographyTest, AValueThatIsNoMappingsAtAllIsSetAsideBeforeASave) {
    // The first value is not JSON. The other two are, but neither is an object with names as keys,
    // so there are no single mappings to rescue.
    for (const std::string value : {"{ not json", "[1, 2]", "\"text\""}) {
        SCOPED_TRACE(value);
        store(value);
        BulkTypography sheet(TypographyEditor::fonts, {}, environment());
        EXPECT_TRUE(sheet.presetNames().empty());
        EXPECT_EQ(sheet.presetsWarning(), BulkTypography::unreadablePresetsMessage);
        sheet.setPresetName("Fresh");
        sheet.savePreset();
        EXPECT_EQ(stored(), R"({"Fresh":{"fonts":[],"languages":[]}})");
        // The save replaces the value under the main key, so the old text has to be copied to a
        // second key or it would be lost.
        EXPECT_EQ(stored(BulkTypography::unreadablePresetsKey), value);
        // After the save the main key holds something readable, so the warning goes without the
        // sheet being built again.
        EXPECT_FALSE(sheet.presetsWarning());
    }
}

TEST_F(BulkTypographyTest, ConfirmStoresTheDraftAsOneUndoStepAndAsksForAPreview) {
    const TypographyDraft earlier{.fonts = {{bodyLatin, named("Arial")}}};
    // Passing no undo stack keeps this setup out of the history, so the count of 1 below belongs
    // to confirm() alone.
    repair.setTypography(earlier, nullptr);
    BulkTypography sheet(TypographyEditor::fonts, earlier, environment());
    int dismissed = 0;
    QObject::connect(&sheet, &BulkTypography::dismissRequested, [&] { ++dismissed; });
    // Every cell cleared: still something to preview, since the model holds rules.
    sheet.assign(std::monostate{}, {bodyLatin});
    EXPECT_TRUE(sheet.draft().rules().empty());
    // The draft is empty but differs from what the model holds, and clearing those rules is itself
    // a change worth previewing.
    EXPECT_TRUE(sheet.canPreview());
    const auto requests = relay.previewRequests();
    sheet.confirm();
    EXPECT_EQ(repair.typography(), TypographyDraft{});
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(relay.previewRequests(), requests + 1);
    EXPECT_EQ(undo.count(), 1);
    undo.undo();
    // One undo brings back the whole earlier draft, so confirm() must store it in a single step.
    EXPECT_EQ(repair.typography(), earlier);
}

}  // namespace
