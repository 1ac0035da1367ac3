// The colour and font scheme editors without windows: initial values by mode,
// what each edit writes, when Save can be pressed, what reaches the caller,
// and the save action that stores the schemes in a real theme library.
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Tavolin/library/FontSchemeEditor.hpp>
#include <Tavolin/library/SchemeLibrarySave.hpp>
#include <Tavolin/library/SchemeSupport.hpp>

#include "../TestEnvironment.hpp"

#include <Themes/SchemeFileCodec.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace Tavolin;
using Themes::FontName;
using Themes::ScriptTag;
using Themes::SRGBColor;
using Themes::SystemThemeColor;
using Themes::ThemeColor;
using Themes::ThemeColorSlot;
using Themes::ThemeFontRole;
using Face = FontPlace::Face;
using Path = std::filesystem::path;

/// What the caller's save action heard, and the reply it has not given yet.
template <class Scheme>
struct Caller {
    // One entry per save, each a copy of the scheme as it was handed over, so later edits in the
    // editor cannot alter it.
    std::vector<std::pair<std::string, Scheme>> heard;
    // Calling this with true or false plays the caller's answer. A new save overwrites it.
    SchemeEditorState::Reply pending;

    // The callback refers back to this object, so the Caller has to outlive the editor; the tests
    // declare it first.
    auto action() {
        return [this](const std::string& name, const Scheme& scheme, SchemeEditorState::Reply reply) {
            heard.emplace_back(name, scheme);
            pending = std::move(reply);
        };
    }
};

// Counts requests to close. The connection holds this object's address, so it must stay where it
// is for as long as the editor may signal.
struct Closes {
    int count = 0;
    explicit Closes(SchemeEditorState& editor) {
        QObject::connect(&editor, &SchemeEditorState::closeRequested, [this] { ++count; });
    }
};

// Carries both kinds of system colour: Accent 1 without a fallback and Dark 1 with the fallback
// 112233. The tests use them to show which value an edit starts from.
Themes::ThemeColorScheme storedColors(const std::string& name) {
    auto scheme = defaultColorScheme();
    scheme.setID(Themes::ThemeID("C1"));
    scheme.setName(name);
    scheme[ThemeColorSlot::accent1] = ThemeColor::system(SystemThemeColor("windowText"));
    scheme[ThemeColorSlot::dark1] = ThemeColor::system(SystemThemeColor("window"), SRGBColor{0x11, 0x22, 0x33});
    return scheme;
}

// The two sets differ on purpose: the headings have a Japanese face, an East Asian one and a
// Korean entry, the body has no Japanese face but a complex-script one and an Arabic entry. The
// name inside differs from the file names used, so it is clear which of the two wins.
Themes::ThemeFontScheme storedFonts() {
    Themes::ThemeFontSet major{.latin = FontName("Georgia"), .eastAsian = FontName("Yu Mincho")};
    major.supplemental = {{ScriptTag("Jpan"), FontName("Yu Gothic")}, {ScriptTag("Hang"), FontName("Malgun Gothic")}};
    Themes::ThemeFontSet minor{.latin = FontName("Calibri"), .complexScript = FontName("Arial")};
    minor.supplemental = {{ScriptTag("Arab"), FontName("Times New Roman")}};
    return {Themes::ThemeID("F1"), "Inside name", major, minor};
}

// Looks at the editor before any edit and then at the name rule alone, since a colour scheme has
// nothing else that could hold Save back.
TEST(ColorSchemeEditor, CreateStartsUnnamedWithTheDefaultColorsAndSaveWaitsForAName) {
    ColorSchemeEditor editor(ColorSchemeEditor::Mode::create(), {});
    EXPECT_EQ(editor.mode().id(), "create");
    EXPECT_EQ(editor.displayName(), "");
    EXPECT_FALSE(editor.canSave());
    std::vector<std::string> colors;
    // Reads the slots in their declared order, so the expected list checks position as well as
    // value.
    for (const auto slot : Themes::allThemeColorSlots) colors.push_back(colorValueText(editor.scheme()[slot]));
    EXPECT_EQ(colors, (std::vector<std::string>{"#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31",
                                                "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72"}));
    EXPECT_EQ(editor.scheme().name(), "");
    EXPECT_EQ(editor.scheme().id().rawValue.size(), 36u);
    // Each of the two calls makes a fresh id, so schemes started from the defaults do not share
    // one.
    EXPECT_NE(defaultColorScheme().id(), defaultColorScheme().id());

    // Space, tab, ideographic space and no-break space count as blank, while a lone newline counts
    // as a name. Blanks around real text do no harm.
    const std::pair<const char*, bool> names[] = {{"Brand", true},   {"   ", false}, {"\t \u3000\u00A0", false},
                                                  {" Brand ", true}, {"\n", true},   {"", false}};
    for (const auto& [name, savable] : names) {
        SCOPED_TRACE(name);
        editor.setDisplayName(name);
        EXPECT_EQ(editor.canSave(), savable);
    }
}

// Covers the hand-over in both outcomes. save() returns with the answer still open, and the editor
// stays in its saving state until the reply is called.
TEST(ColorSchemeEditor, SaveHandsOverTheNameAsTypedAndClosesOnlyWhenStored) {
    Caller<Themes::ThemeColorScheme> caller;
    // The file is called "Brand" but the scheme inside has another name. The editor shows the
    // file's.
    Themes::StoredScheme<Themes::ThemeColorScheme> stored{"/themes/Theme Colors/Brand.xml", "Brand",
                                                          storedColors("Old inside name"), std::nullopt};
    ColorSchemeEditor editor(ColorSchemeEditor::Mode::edit(stored), caller.action());
    Closes closes(editor);
    EXPECT_EQ(editor.mode().id(), "/themes/Theme Colors/Brand.xml");
    EXPECT_EQ(editor.displayName(), "Brand");

    editor.setDisplayName(" Brand 2026 ");
    editor.save();
    ASSERT_EQ(caller.heard.size(), 1u);
    // Blanks at both ends survive, and the same text replaces the name inside the scheme. The id
    // remains C1, so it is still the same scheme under a new name.
    EXPECT_EQ(caller.heard[0].first, " Brand 2026 ");
    EXPECT_EQ(caller.heard[0].second.name(), " Brand 2026 ");
    EXPECT_EQ(caller.heard[0].second.id(), Themes::ThemeID("C1"));
    EXPECT_TRUE(editor.isSaving());
    EXPECT_FALSE(editor.canSave());
    editor.save();  // a second press while the caller works starts nothing
    EXPECT_EQ(caller.heard.size(), 1u);

    // Edits made while the caller works are not in the scheme it was handed.
    editor.setColor(ThemeColorSlot::light1, {1, 2, 3});
    // A refusal gives Save back without asking to close.
    caller.pending(false);
    EXPECT_EQ(closes.count, 0);
    EXPECT_TRUE(editor.canSave());
    EXPECT_EQ(caller.heard[0].second[ThemeColorSlot::light1], ThemeColor::rgb({255, 255, 255}));

    // The second save takes the edit along: the second scheme heard has 1, 2, 3 where the first
    // had white.
    editor.save();
    caller.pending(true);
    EXPECT_EQ(closes.count, 1);
    EXPECT_FALSE(editor.isSaving());
    EXPECT_EQ(caller.heard[1].second[ThemeColorSlot::light1], ThemeColor::rgb({1, 2, 3}));

    // For a bare value the shown name is the one passed in, not the "x" inside the scheme, and the
    // mode's id is a fixed word since there is no file path to use.
    ColorSchemeEditor value(ColorSchemeEditor::Mode::forValue("Studio", storedColors("x")), {});
    EXPECT_EQ(value.mode().id(), "value");
    EXPECT_EQ(value.displayName(), "Studio");
}

// Starts from two system colours to show that calculations work on the colour as drawn, while the
// stored system colour stays until its own slot is edited.
TEST(ColorSchemeEditor, ThePaletteRewritesOnlyAccentsTwoToSixAndSystemColorsCountAsDrawn) {
    ColorSchemeEditor editor(ColorSchemeEditor::Mode::forValue("Brand", storedColors("Brand")), {});
    // A copy taken before the edits, against which the slots that must not change are compared.
    const auto before = editor.scheme();
    int changes = 0;
    QObject::connect(&editor, &SchemeEditorState::schemeChanged, [&] { ++changes; });

    // Accent 1 is windowText without a fallback: black, so every accent becomes black.
    editor.generatePalette(PaletteHarmony::triadic);
    // Five slots are rewritten but listeners hear of it once, so a view redraws after the whole
    // palette is in place.
    EXPECT_EQ(changes, 1);
    for (const auto slot : Themes::allThemeColorSlots) {
        SCOPED_TRACE(slotDisplayName(slot));
        // Relies on the accents being declared in a row. Accent 1 is outside the range: it is the
        // source and keeps its system colour.
        const bool derived = slot >= ThemeColorSlot::accent2 && slot <= ThemeColorSlot::accent6;
        EXPECT_EQ(editor.scheme()[slot], derived ? ThemeColor::rgb({0, 0, 0}) : before[slot]);
    }
    // A palette change is an edit to the same scheme, so its id and name stay.
    EXPECT_EQ(editor.scheme().id(), before.id());
    EXPECT_EQ(editor.scheme().name(), before.name());

    // Dark 1 shows its stored name until an adjustment starts from its fallback 112233.
    EXPECT_EQ(colorValueText(editor.scheme()[ThemeColorSlot::dark1]), "window");
    // The adjustment turns the slot into a plain RGB colour, so from then on its text is a hex
    // value and no longer "window".
    editor.adjust(ThemeColorSlot::dark1, ColorAdjustment::darken);
    EXPECT_EQ(colorValueText(editor.scheme()[ThemeColorSlot::dark1]),
              "#" + adjustedColor(ColorAdjustment::darken, {0x11, 0x22, 0x33}).hexString());

    // Replaces the system colour with a plain one to get a known start. Lighten then takes 68,
    // 114, 196 to 105, 152, 235, which reads 6998EB.
    editor.setColor(ThemeColorSlot::accent1, {0x44, 0x72, 0xC4});
    editor.adjust(ThemeColorSlot::accent1, ColorAdjustment::lighten);
    EXPECT_EQ(colorValueText(editor.scheme()[ThemeColorSlot::accent1]), "#6998EB");
}

// Save has three conditions here: a name that is not blank and a Latin face for both headings and
// body. The test takes them away and restores them one at a time.
TEST(FontSchemeEditor, CreateStartsWithArialAndSaveNeedsANameAndBothLatinFaces) {
    Caller<Themes::ThemeFontScheme> caller;
    FontSchemeEditor editor(FontSchemeEditor::Mode::create(), caller.action());
    EXPECT_EQ(editor.displayName(), "");
    std::vector<std::string> rows;
    // Flattens the sections into one list. Of the eight rows the first and the third are the Latin
    // faces; the others start empty.
    for (const auto& section : fontEditorSections())
        for (const auto& row : section.rows) rows.push_back(editor.faceText(row.place));
    EXPECT_EQ(rows, (std::vector<std::string>{"Arial", "", "Arial", "", "", "", "", ""}));
    EXPECT_EQ(editor.previewFaces(), (std::pair<std::string, std::string>("Arial", "Arial")));
    EXPECT_FALSE(editor.canSave());

    editor.setDisplayName("   ");
    EXPECT_FALSE(editor.canSave());
    editor.setDisplayName("Brand");
    EXPECT_TRUE(editor.canSave());

    // Empty text removes the face altogether: the scheme then holds no value, not a font with an
    // empty name.
    editor.setFaceText({ThemeFontRole::minor, Face::latin}, "");
    EXPECT_FALSE(editor.hasLatinFonts());
    EXPECT_FALSE(editor.canSave());
    EXPECT_FALSE(editor.scheme().minor.latin.has_value());
    // The leading blank is kept, as font names are passed on the way they were typed.
    editor.setFaceText({ThemeFontRole::minor, Face::latin}, " Brand Sans");
    EXPECT_TRUE(editor.canSave());
    editor.save();
    ASSERT_EQ(caller.heard.size(), 1u);
    EXPECT_EQ(caller.heard[0].second.minor.latin, FontName(" Brand Sans"));
    EXPECT_EQ(caller.heard[0].second.name, "Brand");
}

// Each row reads and writes a place of its own: the Japanese rows the Jpan entry, the others the
// East Asian or complex-script face. An edit in one must leave the rest as loaded.
TEST(FontSchemeEditor, JapaneseRowsEditOnlyTheJpanFontAndOtherScriptsPassThrough) {
    Caller<Themes::ThemeFontScheme> caller;
    Themes::StoredScheme<Themes::ThemeFontScheme> stored{"/themes/Theme Fonts/和文ゴシック.xml", "和文ゴシック",
                                                         storedFonts(), std::nullopt};
    FontSchemeEditor editor(FontSchemeEditor::Mode::edit(stored), caller.action());
    Closes closes(editor);
    EXPECT_EQ(editor.displayName(), "和文ゴシック");
    EXPECT_EQ(editor.faceText({ThemeFontRole::major, Face::japanese}), "Yu Gothic");
    EXPECT_EQ(editor.faceText({ThemeFontRole::major, Face::eastAsian}), "Yu Mincho");
    EXPECT_EQ(editor.faceText({ThemeFontRole::minor, Face::complexScript}), "Arial");
    // The Japanese face comes first and the Latin one is the fallback. The body has no Jpan entry
    // and so shows Calibri.
    EXPECT_EQ(editor.previewFaces(), (std::pair<std::string, std::string>("Yu Gothic", "Calibri")));

    editor.setFaceText({ThemeFontRole::minor, Face::japanese}, "Hiragino Sans");
    EXPECT_EQ(editor.previewFaces().second, "Hiragino Sans");
    // Emptying the row drops the headings' Jpan entry. The preview then falls to the Latin
    // Georgia, passing over the East Asian Yu Mincho.
    editor.setFaceText({ThemeFontRole::major, Face::japanese}, "");
    EXPECT_EQ(editor.previewFaces().first, "Georgia");

    editor.save();
    ASSERT_EQ(caller.heard.size(), 1u);
    // Refers into the list of saves; it stays valid because no further save is made in this test.
    const auto& handed = caller.heard[0].second;
    // The file's name replaces "Inside name" on saving, even though the name was not edited.
    EXPECT_EQ(handed.name, "和文ゴシック");
    // Comparing the whole map shows that the Jpan key is gone, not left with an empty font, and
    // that the Korean entry came through.
    EXPECT_EQ(handed.major.supplemental,
              (std::map<ScriptTag, FontName>{{ScriptTag("Hang"), FontName("Malgun Gothic")}}));
    EXPECT_EQ(handed.minor.supplemental,
              (std::map<ScriptTag, FontName>{{ScriptTag("Arab"), FontName("Times New Roman")},
                                             {ScriptTag("Jpan"), FontName("Hiragino Sans")}}));
    EXPECT_EQ(handed.major.eastAsian, FontName("Yu Mincho"));
    caller.pending(false);
    EXPECT_EQ(closes.count, 0);
    EXPECT_TRUE(editor.canSave());
}

// With no face at all the preview names are empty, which stands for the system font. A single
// blank is not empty, so it is kept as a face name.
TEST(FontSchemeEditor, WithoutAFaceThePreviewUsesTheSystemFont) {
    FontSchemeEditor editor(FontSchemeEditor::Mode::forValue("x", {Themes::ThemeID("F"), "x", {}, {}}), {});
    EXPECT_EQ(editor.previewFaces(), (std::pair<std::string, std::string>("", "")));
    EXPECT_EQ(previewFace({.latin = FontName(" ")}), " ");
}

/// Saves through a theme library in a scratch home (its backups land there too).
class SchemeLibrarySaveTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // The variables are set before the model is created, so whatever it looks up through them
    // already points into the scratch folder.
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "home" / "data").c_str(), 1);
        std::filesystem::create_directories(folder / "Themes");
        model = std::make_unique<LibraryModel>(QString::fromStdString((folder / "settings.conf").string()));
        bool attached = false;
        // Attaching reports back through a callback, so the wait keeps a test from starting on a
        // library that is not ready. If it fails, the test body is skipped but TearDown still
        // runs.
        model->attach(folder / "Themes", [&] { attached = true; });
        ASSERT_TRUE(TavolinTesting::waitUntil([&] { return attached; }));
    }
    void TearDown() override {
        // The model goes first, while the scratch folder and the redirected variables are still in
        // place.
        model.reset();
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        TemporaryFolderTest::TearDown();
    }

    // Turns the reply callback into a plain result. The optional tells "no answer yet" from
    // "refused"; if no answer comes in time the check fails and the result counts as not stored.
    template <class Action, class Scheme>
    bool run(const Action& action, const std::string& name, const Scheme& scheme) {
        std::optional<bool> stored;
        action(name, scheme, [&](bool value) { stored = value; });
        EXPECT_TRUE(TavolinTesting::waitUntil([&] { return stored.has_value(); }));
        return stored.value_or(false);
    }

    Path fonts() const { return folder / "Themes" / "Theme Fonts"; }

    std::unique_ptr<LibraryModel> model;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Follows one scheme from new file to refused duplicate to renamed edit. The count stays at one
// throughout, so neither the refusal nor the rename leaves a second entry.
TEST_F(SchemeLibrarySaveTest, NewSchemesBecomeFilesAndEditsRenameThenRewrite) {
    auto colors = defaultColorScheme();
    colors.setName("Brand");
    EXPECT_TRUE(run(librarySaveAction(*model, ColorSchemeEditor::Mode::create()), "Brand", colors));
    ASSERT_EQ(model->colorSchemes().size(), 1u);
    // Creating does not overwrite: a taken name is refused, and the reason is left in the model.
    EXPECT_FALSE(run(librarySaveAction(*model, ColorSchemeEditor::Mode::create()), "Brand", colors));
    EXPECT_EQ(model->lastError(), "\"Brand\" already exists");

    colors[ThemeColorSlot::accent1] = ThemeColor::rgb({1, 2, 3});
    colors.setName("Brand 2026");
    // The edit action is built from the entry as the library lists it now, which tells it the file
    // to rename.
    const auto edit = librarySaveAction(*model, ColorSchemeEditor::Mode::edit(model->colorSchemes()[0]));
    EXPECT_TRUE(run(edit, "Brand 2026", colors));
    ASSERT_EQ(model->colorSchemes().size(), 1u);
    EXPECT_EQ(model->colorSchemes()[0].displayName, "Brand 2026");
    // Compares the colours alone and then the name, which shows that the rewrite happened as well
    // as the rename.
    EXPECT_EQ(model->colorSchemes()[0].value.colors(), colors.colors());
    EXPECT_EQ(model->colorSchemes()[0].value.name(), "Brand 2026");
}

// An edit under a new name is two steps, and the first may succeed when the second does not. The
// save action therefore has to remember where the file went.
TEST_F(SchemeLibrarySaveTest, ASaveAfterARenameWhoseRewriteFailedRewritesTheRenamedFile) {
    auto scheme = storedFonts();
    EXPECT_TRUE(run(librarySaveAction(*model, FontSchemeEditor::Mode::create()), "Old", scheme));
    // One action is kept for both saves, just as an open editor would hold it. Its starting point
    // is Old.xml, which no longer exists by the second call.
    const auto save = librarySaveAction(*model, FontSchemeEditor::Mode::edit(model->fontSchemes().at(0)));

    // The library refuses a scheme without a Latin face after the rename went through.
    auto withoutLatin = scheme;
    withoutLatin.minor.latin.reset();
    // The result is false although the rename stands: New.xml is there and Old.xml is gone, as the
    // next two checks show.
    EXPECT_FALSE(run(save, "New", withoutLatin));
    EXPECT_TRUE(std::filesystem::exists(fonts() / "New.xml"));
    EXPECT_FALSE(std::filesystem::exists(fonts() / "Old.xml"));

    scheme.name = "New";
    // The second save finds the file under its new name and rewrites it. A single scheme
    // afterwards shows that no extra file was made.
    EXPECT_TRUE(run(save, "New", scheme));
    ASSERT_EQ(model->fontSchemes().size(), 1u);
    EXPECT_EQ(model->fontSchemes()[0].displayName, "New");
    EXPECT_EQ(model->fontSchemes()[0].value.name, "New");
}

}  // namespace
