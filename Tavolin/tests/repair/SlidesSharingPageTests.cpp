// The Slides & Themes and Sharing tabs drawn in the repair page, offscreen, on
// a four-master deck built in code: drafts made through the page's controls are
// previewed, saved, and found in the saved copy when it is inspected again.
#include <gtest/gtest.h>

#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Tavolin/TavolinApp.hpp>
#include <TavolinWidgets/repair/PresentationRepairView.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../TestEnvironment.hpp"

namespace {

using namespace Tavolin;
using namespace PresentationTestSupport;
using PresentationModel::DocumentProperties;
using TavolinTesting::waitUntil;

/// Master 1 holds slide 1 (hidden, with a hyperlink); master 2 holds slide 2 (hidden) on a layout whose kind
/// and name master 1 lacks; masters 3 and 4 are unused. Core and app properties name a person and a company.
PresentationBuilder fourMasterDeck() {
    PresentationBuilder deck;
    // The masters left untouched keep the builder's default layouts, two on master 1, which the
    // layout numbers below build on.
    deck.masters.resize(4);
    deck.masters[1].layouts = {{"Odd", "pic", {}}, {"Closing", "secHead", {}}};
    SlideSpec first{.layout = 1, .hidden = true};
    first.shapes.push_back(ShapeSpec::textBox({RunSpec{.text = "Visit", .hyperlink = "https://old.example/"}}));
    // Layouts are numbered through the whole deck. Master 1 has layouts 1 and 2, so 3 is the first
    // layout of master 2, "Odd".
    SlideSpec second{.layout = 3, .hidden = true};
    second.shapes.push_back(ShapeSpec::textBox({RunSpec{.text = "Odd one"}}));
    deck.slides = {first, second};
    deck.coreProperties = std::map<std::string, std::string>{{"dc:creator", "Ann Author"}, {"dc:title", "Plan"}};
    deck.appProperties = std::map<std::string, std::string>{{"Company", "Acme"}};
    return deck;
}

class SlidesSharingPageTest : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the app's data is placed under its folder.
        TemporaryFolderTest::SetUp();
        app = std::make_unique<TavolinApp>(InspectionServices::engine(), folder / "data");
    }

    // Returns false when loading does not end in time or leaves no inventory, so callers assert on
    // it before using the models. The repair model is reset only after a successful load, which
    // stops drafts for the previous deck from carrying over to the new one.
    bool open(const std::filesystem::path& file) {
        auto& inspector = app->inspectorModel();
        inspector.open(file);
        if (!waitUntil([&] { return !inspector.isLoading(); }) || !inspector.inventory()) return false;
        app->repairModel().reset();
        return true;
    }
    RepairModel& repair() { return app->repairModel(); }
    /// Lets the page delete the drawings it replaced.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The views in the tests are locals that refer to models inside the app. They are destroyed
    // before this member, so the models outlive them.
    std::unique_ptr<TavolinApp> app;
};

// Matches by prefix because entries may continue with text that depends on the deck, such as a
// theme name after "Master 1 — ". Gives the first match, or null when there is none.
QAction* actionTitled(QMenu* menu, const QString& prefix) {
    for (auto* action : menu->actions())
        if (action->text().startsWith(prefix)) return action;
    return nullptr;
}

TEST_F(SlidesSharingPageTest, DraftsMadeThroughBothTabsReachTheSavedCopy) {
    TavolinWidgets::PresentationRepairView view(app->inspectorModel(), repair(), app->studioModel(),
                                                app->commandRelay(), {});
    view.resize(1000, 900);
    view.show();
    // The deck is opened while the view is already showing, so the page has to follow the
    // inspector's change by itself.
    ASSERT_TRUE(open(fourMasterDeck().writeTo(folder / "Deck.pptx")));
    auto& page = view.pageModel();
    page.selectPage(RepairPage::structure);
    // Deletion of replaced widgets is only posted. Without flushing it, findChild() could return
    // an old widget that has the same object name as its replacement.
    settle();

    auto* hidden = view.findChild<QWidget*>("hiddenSlides");
    ASSERT_NE(hidden, nullptr);
    hidden->findChild<QPushButton*>("selectAllHiddenSlides")->click();
    EXPECT_EQ(repair().slidesToReveal(), (std::set<std::int64_t>{1, 2}));
    settle();
    EXPECT_TRUE(view.findChild<QCheckBox*>("reveal-2")->isChecked());

    auto* masters = view.findChild<QWidget*>("masters");
    ASSERT_NE(masters, nullptr);
    // Looked up through the row, since every master's row has a child with the name
    // "masterActions".
    auto* firstActions = masters->findChild<QWidget*>("master-1")->findChild<QToolButton*>("masterActions");
    EXPECT_EQ(firstActions->accessibleName(), "What to do with Master 1");
    EXPECT_FALSE(actionTitled(firstActions->menu(), "Remove this master")->isEnabled());  // master 1 is used
    auto* secondActions = masters->findChild<QWidget*>("master-2")->findChild<QToolButton*>("masterActions");
    // Folding is a submenu with an entry for each possible target, so the action's menu is needed
    // and not the action itself.
    auto* fold = actionTitled(secondActions->menu(), "Fold into another master")->menu();
    ASSERT_NE(fold, nullptr);
    actionTitled(fold, "Master 1 \u2014 ")->trigger();
    settle();
    // The fold redraws the rows, so the row is fetched again; the surrounding "masters" widget
    // stays in place and can still be used.
    auto* folded = masters->findChild<QWidget*>("master-2");
    EXPECT_EQ(folded->findChild<QLabel*>("masterState")->text(), "Folded into Master 1");
    // Slide 2 sits on "Odd" of kind "pic". Master 1 has no layout of that name or kind, so the one
    // destination is a guess.
    EXPECT_EQ(folded->findChild<QLabel*>("destinationsValue")->text(), "1 guessing");
    auto* picker = folded->findChild<QComboBox*>("destination-2");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->itemText(0), "Automatic \u2014 Title Slide (nothing matched)");
    // Emits the signal as a user's choice would. Entry 0 is the automatic one, so entry 2 is
    // layout 2 of the target, and the draft maps slide 2 to layout 2. A chosen destination no
    // longer counts as a guess.
    picker->activated(2);
    EXPECT_EQ(repair().masterMerges().front().slideDestinations, (std::map<std::int64_t, std::int64_t>{{2, 2}}));
    settle();
    EXPECT_EQ(masters->findChild<QWidget*>("master-2")->findChild<QLabel*>("destinationsValue")->text(), "all matched");

    auto* removeAll = masters->findChild<QPushButton*>("removeAllUnusedMasters");
    ASSERT_NE(removeAll, nullptr);
    // Masters 3 and 4 are the unused ones. Master 2 is used by slide 2 and is already leaving
    // through the fold.
    EXPECT_EQ(removeAll->text(), "Remove all 2 unused masters");
    removeAll->click();
    settle();
    EXPECT_EQ(masters->findChild<QPushButton*>("removeAllUnusedMasters"), nullptr);
    // The leaving masters combine both kinds of draft: 2 is folded, 3 and 4 are removed.
    EXPECT_EQ(repair().leavingMasterIndexes(), (std::set<std::int64_t>{2, 3, 4}));
    // Only master 1 stays: it offers neither removal nor a fold.
    firstActions = masters->findChild<QWidget*>("master-1")->findChild<QToolButton*>("masterActions");
    EXPECT_FALSE(actionTitled(firstActions->menu(), "Remove this master")->isEnabled());
    EXPECT_FALSE(actionTitled(firstActions->menu(), "Fold into another master")->isEnabled());

    page.selectPage(RepairPage::sharing);
    settle();
    auto* properties = view.findChild<QWidget*>("propertyEdits");
    ASSERT_NE(properties, nullptr);
    auto* author = properties->findChild<QLineEdit*>("property-creator");
    EXPECT_EQ(author->text(), "Ann Author");
    // The field takes the row's width, so a long title reads whole.
    QWidget* authorRow = author->parentWidget();
    // Waits because widths are settled by the layout while events are processed, not at the moment
    // the page is selected.
    EXPECT_TRUE(waitUntil([&] { return author->width() > authorRow->width() * 3 / 4; }))
        << author->width() << " of " << authorRow->width();
    // Every field starts on one line, whatever its label's length ("Title" against "Last saved by").
    for (auto* field : properties->findChildren<QLineEdit*>()) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Each position is mapped into the common ancestor, since x() alone is relative to a
        // field's own parent and would not be comparable.
        EXPECT_EQ(field->mapTo(properties, QPoint()).x(), author->mapTo(properties, QPoint()).x());
    }
    properties->findChild<QPushButton*>("clearNamesAndCompany")->click();
    // Read through the pointer taken before the click: clearing updates the existing field and
    // does not replace it. The title names nobody, so it keeps its text.
    EXPECT_EQ(author->text(), "");
    EXPECT_EQ(author->placeholderText(), "Not recorded");
    EXPECT_EQ(properties->findChild<QLineEdit*>("property-title")->text(), "Plan");

    auto* links = view.findChild<QWidget*>("linkChanges");
    ASSERT_NE(links, nullptr);
    auto* add = links->findChild<QToolButton*>("addLinkChange");
    // The deck has a single hyperlink, so the menu offers exactly one entry.
    ASSERT_EQ(add->menu()->actions().size(), 1);
    EXPECT_TRUE(add->menu()->actions().front()->text().endsWith(" \u2014 https://old.example/"));
    add->menu()->actions().front()->trigger();
    settle();
    auto* address = links->findChild<QLineEdit*>("linkAddress");
    ASSERT_NE(address, nullptr);
    address->setFocus();
    // Sends real key events, each of which edits the draft. If an edit rebuilt the row, the field
    // would lose focus and the rest of the address would go nowhere.
    QTest::keyClicks(address, "https://new.example/");
    EXPECT_EQ(links->findChild<QLineEdit*>("linkAddress"), address);  // typing did not redraw the row
    // A link can have only one change, so its entry is disabled once the row exists.
    EXPECT_FALSE(links->findChild<QToolButton*>("addLinkChange")->menu()->actions().front()->isEnabled());

    // The preview needs drafts that do not contradict each other; checking here tells a conflict
    // apart from a failure of the preview itself.
    ASSERT_EQ(repair().conflicts(), std::set<CanonicalText>{});
    page.startPreview();
    ASSERT_TRUE(waitUntil([&] { return !repair().isWorking(); }));
    // The error is compared before the preview is looked at, so a failed run reports its message
    // and not just a missing preview.
    ASSERT_EQ(repair().lastError(), std::nullopt);
    ASSERT_TRUE(repair().preview());
    // Stands in for asking the user where to save, so the save runs unattended and writes into the
    // test's temporary folder.
    page.chooseDestination = [&](const std::string& name) { return std::optional(folder / name); };
    page.startSave();
    ASSERT_TRUE(waitUntil([&] { return !repair().isWorking(); }));
    ASSERT_EQ(repair().lastError(), std::nullopt);
    ASSERT_TRUE(repair().savedCopyURL());

    // From here on everything is read from the saved file, not from the drafts. Opening it also
    // resets the repair model.
    ASSERT_TRUE(open(*repair().savedCopyURL()));
    const auto& inspector = app->inspectorModel();
    EXPECT_EQ(inspector.masters().size(), 1U);
    EXPECT_EQ(inspector.hiddenSlides(), std::vector<std::int64_t>{});
    const auto& saved = inspector.documentProperties();
    ASSERT_TRUE(saved);
    const auto creator = saved->values.find(DocumentProperties::Field::creator);
    // A cleared property may be written as empty or left out altogether; both count as cleared.
    EXPECT_TRUE(creator == saved->values.end() || creator->second.rawValue.empty());
    // The count shows that the link was given a new target in place, not dropped or added a second
    // time.
    ASSERT_EQ(inspector.externalLinks().size(), 1U);
    EXPECT_EQ(inspector.externalLinks().front().target, CanonicalText("https://new.example/"));
}

// An unused master whose layout another master lists as well is shown as kept, with the part that
// keeps it, and offers no removal or fold the repair would refuse; an unused master nothing refers
// to still offers its removal.
TEST_F(SlidesSharingPageTest, AnUnusedMasterReferredToElsewhereIsShownAsKept) {
    PresentationBuilder deck;
    deck.masters.resize(3);
    // Master 2 lists layout 1 as well, although it belongs to master 1. No slide uses master 1,
    // yet its layout part cannot leave while master 2 refers to it. The slide on layout 3 keeps
    // master 2 in use, and master 3 is left entirely free.
    deck.masters[1].alsoListsLayouts = {1};
    deck.slides = {{.layout = 3}};
    TavolinWidgets::PresentationRepairView view(app->inspectorModel(), repair(), app->studioModel(),
                                                app->commandRelay(), {});
    view.resize(1000, 900);
    view.show();
    ASSERT_TRUE(open(deck.writeTo(folder / "Deck.pptx")));
    view.pageModel().selectPage(RepairPage::structure);
    settle();

    auto* masters = view.findChild<QWidget*>("masters");
    ASSERT_NE(masters, nullptr);
    // Finds the row anew on each call, so it does not hold on to a widget that a redraw may
    // replace.
    const auto row = [&](int index) { return masters->findChild<QWidget*>(QStringLiteral("master-%1").arg(index)); };
    QStringList summaries;
    // Collects the text of every label in the row, so the check does not depend on which label
    // carries the summary.
    for (auto* label : row(1)->findChildren<QLabel*>()) summaries << label->text();
    EXPECT_TRUE(
        summaries.contains("2 layouts \u00B7 no slides use it \u00B7 kept: ppt/slideLayouts/slideLayout1.xml "
                           "is still referred to elsewhere in this file"))
        << summaries.join(" | ").toStdString();
    auto* keptActions = row(1)->findChild<QToolButton*>("masterActions");
    EXPECT_FALSE(actionTitled(keptActions->menu(), "Remove this master")->isEnabled());
    EXPECT_FALSE(actionTitled(keptActions->menu(), "Fold into another master")->isEnabled());
    auto* freeActions = row(3)->findChild<QToolButton*>("masterActions");
    EXPECT_TRUE(actionTitled(freeActions->menu(), "Remove this master")->isEnabled());
    EXPECT_EQ(masters->findChild<QPushButton*>("removeAllUnusedMasters"), nullptr);  // only one can go

    // Carries out the one removal on offer, to show that what the page enables is also accepted by
    // the repair.
    actionTitled(freeActions->menu(), "Remove this master")->trigger();
    view.pageModel().startPreview();
    ASSERT_TRUE(waitUntil([&] { return !repair().isWorking(); }));
    EXPECT_EQ(repair().lastError(), std::nullopt);
    EXPECT_TRUE(repair().preview());
}

}  // namespace
