// The two scheme editor sheets driven as a user would, offscreen: typing a
// name, choosing from the menus, picking a colour, clearing a face, Save and Cancel.
#include <TavolinWidgets/library/ColorSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/FontPickerRow.hpp>
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/SchemePreviews.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>

#include "../TestEnvironment.hpp"

#include <QColorDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace TavolinWidgets;
using Tavolin::ColorSchemeEditor;
using Tavolin::FontPlace;
using Tavolin::FontSchemeEditor;
using Tavolin::SchemeEditorState;
using Themes::ThemeColorSlot;
using Themes::ThemeFontRole;

// A template because the sheets' buttons need not share a class that offers menu(); QPushButton
// and QToolButton each declare their own. Null when no action has the label.
template <class Button>
QAction* menuItem(Button* button, const QString& label) {
    for (auto* action : button->menu()->actions())
        if (action->text() == label) return action;
    return nullptr;
}

// Walks one sheet through its whole life: unnamed, named, edited, refused once, saved. The test
// holds the reply itself, so it decides when the caller answers and can look at the sheet in
// between.
TEST(ColorSchemeEditorSheet, TypingANameEnablesSaveAndAStoredSaveClosesTheSheet) {
    QWidget window;
    window.show();
    std::vector<std::string> names;
    SchemeEditorState::Reply reply;
    auto* sheet = ColorSchemeEditorSheet::open(&window, ColorSchemeEditor::Mode::create(),
                                               [&](const std::string& name, const auto&, SchemeEditorState::Reply r) {
                                                   names.push_back(name);
                                                   // Each save brings its own reply; the one kept is
                                                   // that of the latest save.
                                                   reply = std::move(r);
                                               });
    QSignalSpy finished(sheet, &QDialog::finished);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // Blanks alone do not count as a name, but they stay in the field: the name typed next arrives
    // as "   Brand", untrimmed.
    QTest::keyClicks(sheet->nameField(), "   ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClicks(sheet->nameField(), "Brand");
    EXPECT_TRUE(sheet->saveButton()->isEnabled());

    EXPECT_EQ(sheet->valueText(ThemeColorSlot::accent1), "#4472C4");
    // Derives the other accents from Accent 1. 4472C4 and C49644 share the highest byte C4 and the
    // lowest 44; the hue moves from about 218 to about 38 degrees, the opposite side of the
    // circle.
    menuItem(sheet->paletteButton(), "Analogous")->trigger();
    EXPECT_EQ(sheet->valueText(ThemeColorSlot::accent6), "#C49644");
    // The preview must follow the editor after a menu edit, not just show the scheme it opened
    // with.
    EXPECT_EQ(sheet->preview()->scheme(), sheet->editor().scheme());
    // Comes after the palette check because the palette starts from Accent 1, which this changes.
    menuItem(sheet->adjustButton(ThemeColorSlot::accent1), "Lighten")->trigger();
    EXPECT_EQ(sheet->valueText(ThemeColorSlot::accent1), "#6998EB");

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(names, std::vector<std::string>{"   Brand"});
    // Between the press and the reply Save is off, so one press cannot start two saves.
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // A refusal leaves the sheet open with Save enabled again, ready for another try.
    reply(false);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);  // Save is the default button
    // Fatal, since the reply used next must belong to this second save and not to the one already
    // answered.
    ASSERT_EQ(names.size(), 2u);
    reply(true);
    // The spy has listened since the sheet opened, so a count of one also shows that the refusal
    // did not finish it.
    EXPECT_EQ(finished.count(), 1);
}

// The dialog works in fractions while the scheme stores bytes, so the chosen colour has to be
// converted on the way in.
TEST(ColorSchemeEditorSheet, AColorChosenInTheWellIsStoredAsBytes) {
    QWidget window;
    window.show();
    // No save callback is needed, because this sheet is cancelled.
    auto* sheet = ColorSchemeEditorSheet::open(&window, ColorSchemeEditor::Mode::create(), {});
    sheet->colorWell(ThemeColorSlot::hyperlink)->click();
    auto* panel = sheet->findChild<QColorDialog*>("colorPanel");
    ASSERT_NE(panel, nullptr);
    // The panel opens on the slot's present colour, here the default 0563C1.
    EXPECT_EQ(panel->currentColor(), QColor(0x05, 0x63, 0xC1));
    // 0.5 and 0.25 of 255 are 127.5 and 63.75; they are stored as 128 and 64, which read 80 and 40
    // in hex.
    panel->setCurrentColor(QColor::fromRgbF(0.5, 0.25, 1));
    panel->accept();
    EXPECT_EQ(sheet->valueText(ThemeColorSlot::hyperlink), "#8040FF");

    // Cancel closes without a save.
    QSignalSpy finished(sheet, &QDialog::finished);
    // The spy watches the sheet and not the colour panel, so the panel's own closing cannot be the
    // one counted.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
}

// The name is set first, so that from then on the Latin faces alone decide whether Save is
// enabled.
TEST(FontSchemeEditorSheet, ClearingALatinFaceWarnsAndTheJapaneseFaceLeadsThePreview) {
    QWidget window;
    window.show();
    int saves = 0;
    auto* sheet = FontSchemeEditorSheet::open(&window, FontSchemeEditor::Mode::create(),
                                              [&](const auto&, const auto&, SchemeEditorState::Reply) { ++saves; });
    // The two characters have no key of their own, so they are sent as the text of a single key
    // event.
    QTest::sendKeyEvent(QTest::Click, sheet->nameField(), Qt::Key_unknown, QString("和文"), Qt::NoModifier);
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->latinFooterColor(), FormStyle::secondaryColor(*sheet));
    EXPECT_EQ(sheet->preview()->majorSample()->font().family(), "Arial");

    // A row is found by role and face together; minor is the body font.
    auto* bodyLatin = sheet->row({ThemeFontRole::minor, FontPlace::Face::latin})->findChild<QLineEdit*>();
    // Emptying the field clears the face: Save goes off despite the valid name, and the footer
    // turns to the warning colour.
    bodyLatin->selectAll();
    QTest::keyClick(bodyLatin, Qt::Key_Delete);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->latinFooterColor(), FormStyle::warningColor());
    EXPECT_EQ(sheet->preview()->minorSample()->font().weight(), QFont::Normal);  // the system font at 13
    QTest::keyClicks(bodyLatin, "Carlito");
    EXPECT_TRUE(sheet->saveButton()->isEnabled());

    // The heading sample switches to the Japanese face although its Latin face is still Arial.
    QTest::keyClicks(sheet->row({ThemeFontRole::major, FontPlace::Face::japanese})->findChild<QLineEdit*>(),
                     "Noto Sans CJK JP");
    EXPECT_EQ(sheet->preview()->majorSample()->font().family(), "Noto Sans CJK JP");
    // The Japanese face is stored under the script tag Jpan. The separate East Asian face must
    // stay unset, as the check after this shows.
    EXPECT_EQ(sheet->editor().scheme().major.supplemental.at(Themes::ScriptTag("Jpan")),
              Themes::FontName("Noto Sans CJK JP"));
    EXPECT_FALSE(sheet->editor().scheme().major.eastAsian.has_value());

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
}

// Reads single pixels of the rendered preview. Accent 4 gets a colour no other slot has, and Light
// 1 a system colour that draws black instead of its usual white, so a slot drawn in the wrong
// place would show.
TEST(ColorSchemePreview, DrawsEachSlotWhereItBelongs) {
    auto scheme = Tavolin::defaultColorScheme();
    scheme[ThemeColorSlot::accent4] = Themes::ThemeColor::rgb({0x12, 0x34, 0x56});
    scheme[ThemeColorSlot::light1] = Themes::ThemeColor::system(Themes::SystemThemeColor("windowText"));
    ColorSchemePreview preview(scheme);
    // The fixed width and the hinted height keep the sampled positions valid. They are used
    // directly as pixels, which presumes a device pixel ratio of 1.
    preview.resize(230, preview.sizeHint().height());
    const QImage picture = preview.grab().toImage();
    // The card's content starts 14 in; under the title come three bars 8 high, 5 apart, then the dots.
    const int bars = 14 + QFontMetrics(FormStyle::headlineFont(preview)).height() + 10;
    // Three bars and two gaps take 24 + 10, and another 10 separates them from the dots, so the
    // dots start 44 below the first bar.
    const int dots = bars + 3 * 8 + 2 * 5 + 10;
    // Four down is the middle of a bar 8 high.
    EXPECT_EQ(picture.pixelColor(20, bars + 4), QColor(0x44, 0x72, 0xC4));               // Accent 1's bar
    // Dots repeat every 18, so the fourth starts at 14 + 54 = 68; adding 6 both ways lands inside
    // it, at x = 74.
    EXPECT_EQ(picture.pixelColor(14 + 3 * 18 + 6, dots + 6), QColor(0x12, 0x34, 0x56));  // the fourth dot
    EXPECT_EQ(picture.pixelColor(200, dots + 6), QColor(Qt::black));  // Light 1: windowText draws black
}

}  // namespace
