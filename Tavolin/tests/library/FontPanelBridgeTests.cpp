// The font panel bridge over a panel of the test's own, then the app's font
// dialog with two font picker rows, offscreen.
#include <gtest/gtest.h>

#include <Tavolin/InstalledFonts.hpp>
#include <Tavolin/library/FontPanelBridge.hpp>
#include <TavolinWidgets/library/FontPanelDialog.hpp>
#include <TavolinWidgets/library/FontPickerRow.hpp>

#include <QFontDialog>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace {

using Tavolin::FontPanelBridge;

// Keeps each preselection in order with its size and counts how often the panel is brought
// forward, so a test can tell "shown" apart from "shown with a font selected".
struct RecordingPanel : Tavolin::FontPanel {
    std::vector<std::pair<std::string, double>> selected;
    int shown = 0;
    void select(const std::string& fontName, double pointSize) override { selected.emplace_back(fontName, pointSize); }
    void orderFront() override { ++shown; }
};

// A bracketed suffix goes only when it ends the name and something stands before it. Brackets in
// the middle stay, and "[Only]" stays whole because cutting it would leave an empty family.
TEST(FontPanelBridge, QtsFoundrySuffixLeavesTheFamilyName) {
    const std::pair<const char*, const char*> cases[] = {
        {"DejaVu Sans [PfEd]", "DejaVu Sans"},
        {"Noto Sans CJK JP [GOOG]", "Noto Sans CJK JP"},
        {"Liberation Sans", "Liberation Sans"},
        {"Odd [Name] Sans", "Odd [Name] Sans"},
        {"[Only]", "[Only]"},
        {"", ""},
    };
    // The trace names the family under test, since a failure in this loop would otherwise not say
    // which pair it came from.
    for (const auto& [family, expected] : cases) {
        SCOPED_TRACE(family);
        EXPECT_EQ(Tavolin::familyWithoutFoundry(family), expected);
    }
}

// Four requests give four shows but one selection. "carlito" fails because the predicate compares
// case exactly, and the empty and unknown names fail it too; a name that fails leaves the panel's
// selection alone instead of replacing it with a guess.
TEST(FontPanelBridge, PreselectsOnlyAnInstalledFontAndAlwaysShowsThePanel) {
    // The installed check is passed in, so the outcome does not depend on the fonts of the machine
    // running the test.
    FontPanelBridge bridge([](const std::string& name) { return name == "Carlito"; });
    RecordingPanel panel;
    bridge.setPanel(&panel);
    QObject receiver;
    for (const char* name : {"Carlito", "", "carlito", "Nowhere Sans"}) bridge.show(name, &receiver, {});
    // The caller gives no size; 13 is what the bridge itself hands to the panel along with the
    // name.
    EXPECT_EQ(panel.selected, (std::vector<std::pair<std::string, double>>{{"Carlito", 13}}));
    EXPECT_EQ(panel.shown, 4);
}

// show() replaces the receiver and callback of the previous show(), and changeFont() reports to
// that pair alone. The sender must be the panel given to setPanel().
TEST(FontPanelBridge, EveryChoiceGoesToTheLastCallerWhileItExists) {
    // Nothing counts as installed here, yet the choices below still arrive: the check decides
    // about preselection and does not filter what the user picks.
    FontPanelBridge bridge([](const std::string&) { return false; });
    RecordingPanel panel, stranger;
    bridge.setPanel(&panel);
    std::vector<std::string> latin, japanese;
    // Held by pointer so that this receiver can be destroyed in mid-test, while the list its
    // callback writes to lives on.
    auto latinRow = std::make_unique<QObject>();
    QObject japaneseRow;

    // The choice is dropped and not kept for the next caller: the Latin list checked below starts
    // with "Carlito".
    bridge.changeFont(&panel, "Ignored", "Ignored");  // nobody asked yet
    bridge.show("", latinRow.get(), [&](const std::string& name) { latin.push_back(name); });
    bridge.changeFont(&panel, "Carlito", "Carlito Bold");
    // The family argument wins over the full name, after its foundry suffix is cut.
    bridge.changeFont(&panel, "DejaVu Sans [PfEd]", "DejaVu Sans");
    // Without a family the last argument is passed on, so the caller still gets a usable name.
    bridge.changeFont(&panel, "", "Full Name Only");
    // A panel other than the one set, and a null sender in the next call, are both ignored;
    // neither name shows up in the lists.
    bridge.changeFont(&stranger, "From elsewhere", "From elsewhere");
    bridge.changeFont(nullptr, "No sender", "No sender");
    // From here the Latin callback is replaced, although its receiver still exists. IPAGothic must
    // reach one list, not both.
    bridge.show("", &japaneseRow, [&](const std::string& name) { japanese.push_back(name); });
    bridge.changeFont(&panel, "IPAGothic", "IPAGothic");
    EXPECT_EQ(latin, (std::vector<std::string>{"Carlito", "DejaVu Sans", "Full Name Only"}));
    EXPECT_EQ(japanese, std::vector<std::string>{"IPAGothic"});

    // The editor that asked closes: its callback must not run any more.
    bridge.show("", latinRow.get(), [&](const std::string& name) { latin.push_back(name); });
    // The captured list is still alive, so a callback that ran after this would show as a fourth
    // entry.
    latinRow.reset();
    bridge.changeFont(&panel, "Late", "Late");
    EXPECT_EQ(latin.size(), 3u);
}

// Runs on the real font list and the application's shared dialog. Two families are needed because
// a choice must differ from the font already preselected in the Japanese row.
TEST(FontPickerRow, WarnsForNamesNoInstalledFontCarriesAndFollowsTheFontDialog) {
    const auto& families = Tavolin::installedFontFamilies();
    if (families.size() < 2) GTEST_SKIP() << "needs two installed font families";
    // The window owns both rows. Deleting one by hand further down is fine, since a QObject takes
    // itself off its parent's list when it dies.
    QWidget window;
    auto* latin = new TavolinWidgets::FontPickerRow("Latin", "", &window);
    auto* japanese = new TavolinWidgets::FontPickerRow("Japanese", families[0], &window);
    std::vector<std::string> latinEdits, japaneseEdits;
    QObject::connect(latin, &TavolinWidgets::FontPickerRow::fontNameEdited,
                     [&](const std::string& name) { latinEdits.push_back(name); });
    // Calls to setFontName() below do not count as edits: this list holds one entry after the one
    // choice made in the dialog.
    QObject::connect(japanese, &TavolinWidgets::FontPickerRow::fontNameEdited,
                     [&](const std::string& name) { japaneseEdits.push_back(name); });
    EXPECT_EQ(latin->findChild<QLineEdit*>()->placeholderText(), "System default");
    // An empty name means the system default, so there is nothing to warn about.
    EXPECT_EQ(latin->warning(), "");
    EXPECT_EQ(japanese->warning(), "");
    // The installed check is case-sensitive, so a family such as "Carlito" written "CARLITO" gets
    // the warning. A family that upper-casing leaves unchanged cannot show this and is skipped.
    QString upper = QString::fromStdString(families[0]).toUpper();
    if (upper != QString::fromStdString(families[0])) {
        japanese->setFontName(upper.toStdString());
        EXPECT_EQ(japanese->warning(), "Not installed on this computer");
        // Puts the installed name back, because the preselection check below expects the dialog to
        // open on it.
        japanese->setFontName(families[0]);
    }

    latin->findChild<QToolButton*>("fontPanelButton")->click();
    QFontDialog* dialog = TavolinWidgets::FontPanelDialog::shared().dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(latinEdits.empty());  // opening picks nothing
    // Stands in for the user's pick in the open dialog; the row must take the name and report it
    // once.
    dialog->setCurrentFont(QFont(QString::fromStdString(families[1])));
    ASSERT_EQ(latinEdits.size(), 1u);
    EXPECT_EQ(latin->fontName(), latinEdits.back());
    EXPECT_EQ(latin->warning(), "");

    // The same dialog now serves the second row. Preselecting that row's font must not be reported
    // as an edit to either row, which the two counts of one below confirm.
    japanese->findChild<QToolButton*>("fontPanelButton")->click();
    // rfind with position 0 is a prefix test: the dialog's family may carry a suffix after the
    // expected name.
    EXPECT_EQ(dialog->currentFont().family().toStdString().rfind(families[0], 0), 0u);  // preselected
    dialog->setCurrentFont(QFont(QString::fromStdString(families[1])));
    EXPECT_EQ(latinEdits.size(), 1u);
    EXPECT_EQ(japaneseEdits.size(), 1u);

    delete japanese;  // its editor closed; the panel stays open
    // With its receiver gone the choice goes nowhere. In particular it does not fall back to the
    // Latin row, which had asked earlier.
    dialog->setCurrentFont(QFont(QString::fromStdString(families[0])));
    EXPECT_EQ(latinEdits.size(), 1u);
    EXPECT_EQ(japaneseEdits.size(), 1u);
    // The dialog is shared, so it would otherwise stay open after this test.
    dialog->hide();
}

}  // namespace
