// How a presentation arrives in the window and leaves it, offscreen over the real engine:
// drops, the open panel, closing, and "Discard changes?" while repair choices are unsaved.
#include <TavolinWidgets/MainWindow.hpp>

#include "../MenuTesting.hpp"
#include "../TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace Tavolin;
using TavolinTesting::waitUntil;
using TavolinWidgets::MainWindow;

// A drop or an open starts a load that ends later, so a test drops first, waits with settled() and
// reads the model after that. The files are real ones in the inherited temporary folder, since the
// engine behind TavolinApp has to read them.
class PresentationSourceTest : public TavolinTesting::TemporaryFolderTest {
protected:
    std::filesystem::path deck(const std::string& name) {
        // One slide with one text box is enough for the engine to produce an inventory. The name
        // is taken as given, extension included, so a test can try "Deck.PPTX" or "Chosen.potx"
        // with the same valid content.
        PresentationTestSupport::PresentationBuilder builder;
        builder.slides.push_back({.shapes = {PresentationTestSupport::ShapeSpec::textBox({{.text = "Hello"}})}});
        return builder.writeTo(folder / name);
    }

    std::filesystem::path textFile(const std::string& name) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(folder / name) << "not a presentation";
        return folder / name;
    }

    static QUrl fileURL(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

    // Drops the URLs on the window as the file manager would; true when the window took the drop.
    static bool drop(MainWindow& window, const QList<QUrl>& urls) {
        // The events hold only a pointer to this data. sendEvent delivers synchronously, so a
        // local object lives long enough for both.
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre = window.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        // Qt sends a drop only to a widget that accepted the drag entering it, so a refusal here
        // has to end the gesture; going on would test a drop that no user could make.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    }

    // True means that loading has ended, not that it succeeded: a missing file settles too, with
    // lastError set. False means the wait ran out.
    static bool settled(InspectorModel& inspector) {
        return waitUntil([&] { return !inspector.isLoading(); });
    }
    static bool settled(TavolinApp& app) { return settled(app.inspectorModel()); }

    // Without an open presentation this is an empty string, so a comparison with a file name fails
    // normally instead of dereferencing an empty optional.
    static std::string shownFile(TavolinApp& app) {
        return app.inspectorModel().url() ? app.inspectorModel().url()->filename().string() : "";
    }

    // The question on screen; one answered earlier may linger hidden until it is deleted.
    static QMessageBox* discardQuestion(MainWindow& window) {
        // Polls for up to one second and stays null if no visible question turns up. A test that
        // expects no question therefore waits out the whole second, while one that expects it goes
        // on as soon as it shows.
        QMessageBox* shown = nullptr;
        waitUntil(
            [&] {
                for (auto* question : window.findChildren<QMessageBox*>("discardQuestion"))
                    if (question->isVisible()) shown = question;
                return shown != nullptr;
            },
            std::chrono::milliseconds(1000));
        return shown;
    }

    // The title must match the button's text exactly. If no button carries it, nothing is clicked
    // and nothing fails here; the expectations that follow have to notice.
    static void answer(QMessageBox& question, const QString& title) {
        for (QAbstractButton* button : question.buttons())
            if (button->text() == title) button->click();
    }
};

// The source on its own, without a window: what it asks, what it keeps pending and what it carries out.
TEST_F(PresentationSourceTest, TheSourceAsksKeepsOnePendingTargetAndCarriesItOut) {
    InspectorModel inspector;
    CommandRelay relay;
    RepairModel repair;
    // The two callbacks capture repair by reference, so it must be declared before the source and
    // outlive it. They are the source's way to ask whether work would be lost and to drop that
    // work.
    PresentationSource source(inspector, relay,
                              UnsavedWork{.isHeld = [&repair] { return repair.holdsUnsavedChanges(); },
                                          .discard = [&repair] { repair.reset(); }});
    // This file is never written. The first request only needs a path to hold, and the last one is
    // meant to end in an error.
    const auto target = folder / "Next.pptx";

    relay.requestOpen();
    EXPECT_TRUE(source.showsImporter());  // the relay's request presents the panel
    source.importerClosed();
    EXPECT_FALSE(source.showsImporter());

    // One chosen slide is enough to count as unsaved work. The selection leaves home so that the
    // later close can be seen to bring it back.
    repair.setSlidesToReveal({3});
    relay.setSelection(SidebarSelection::presentationRepair);
    source.request(target);
    EXPECT_TRUE(source.confirmDiscard());
    // The request is held, not started: the target waits in nextURL while the inspector stays idle
    // until the question is answered.
    EXPECT_EQ(source.nextURL(), target);
    EXPECT_FALSE(inspector.isLoading());
    source.keepEditing();
    EXPECT_FALSE(source.confirmDiscard());
    // Keeping the edits must also forget the target. If it stayed pending, a Discard given to a
    // later question could open a file that the user had already turned down.
    EXPECT_FALSE(source.nextURL());
    EXPECT_EQ(repair.slidesToReveal(), std::set<std::int64_t>{3});

    relay.requestClose();  // a close asks too, and Discard carries it out
    EXPECT_TRUE(source.confirmDiscard());
    source.discard();
    EXPECT_FALSE(source.confirmDiscard());
    // Discard runs the callback that resets the repair model before the result is checked, so the
    // choices are gone as well as the document.
    EXPECT_TRUE(repair.slidesToReveal().empty());
    EXPECT_EQ(relay.selection(), SidebarSelection::home);

    source.request(target);  // nothing to lose: straight to the open
    EXPECT_FALSE(source.confirmDiscard());
    EXPECT_FALSE(source.nextURL());
    // Read before waiting, because loadingURL describes an open in progress. It shows that the
    // request went straight to the inspector with the right path.
    EXPECT_EQ(inspector.loadingURL(), target);
    EXPECT_TRUE(settled(inspector));
    EXPECT_TRUE(inspector.lastError());  // no such file: the window's alert says so
}

TEST_F(PresentationSourceTest, ADropOpensItsFirstPresentationWhateverTheCaseOfItsExtension) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    // The order matters: the text file must be skipped, "Deck.PPTX" is the first presentation
    // despite its upper case, and "Other.pptm" would also do but comes too late.
    const QList<QUrl> urls = {fileURL(textFile("notes.txt")), fileURL(deck("Deck.PPTX")), fileURL(deck("Other.pptm"))};
    ASSERT_TRUE(drop(window, urls));
    ASSERT_TRUE(settled(app));
    EXPECT_EQ(shownFile(app), "Deck.PPTX");
    EXPECT_TRUE(app.inspectorModel().inventory());
    // A successful open also moves the sidebar, here from home to the overview, without a call
    // from the test.
    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::presentationOverview);
}

TEST_F(PresentationSourceTest, DropsWithoutALocalPresentationAreRefusedAndChangeNothing) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    // The last extension decides, so "Deck.pptx.zip" is refused although ".pptx" occurs in its
    // name. The empty list covers a drag that carries no URLs.
    const QList<QList<QUrl>> refused = {
        {fileURL(textFile("Legacy.ppt"))},
        {QUrl("https://example.com/Deck.pptx")},  // not a local file
        {fileURL(textFile("Deck.pptx.zip")), fileURL(textFile("Deck.key"))},
        {},
    };
    // The cases share one window, so a drop that did change something would also upset the checks
    // of the cases after it.
    for (const auto& urls : refused) {
        SCOPED_TRACE(urls.isEmpty() ? std::string("no files") : urls.front().toString().toStdString());
        EXPECT_FALSE(drop(window, urls));
        EXPECT_FALSE(app.inspectorModel().isLoading());
        // Neither a document nor an error may appear: a refused drop is ignored, not treated as an
        // open that failed.
        EXPECT_FALSE(app.inspectorModel().url() || app.inspectorModel().lastError());
        EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::home);
    }
}

TEST_F(PresentationSourceTest, TheLatestOpenWins) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    // Both decks are written before the first drop, so no file is being built between the two
    // drops and the second follows at once.
    const auto first = deck("First.pptx"), second = deck("Second.pptx");
    ASSERT_TRUE(drop(window, {fileURL(first)}));
    ASSERT_TRUE(drop(window, {fileURL(second)}));  // while the first still opens
    ASSERT_TRUE(settled(app));
    // The condition is never true, so this waits the full 100 ms. That gives a late result of the
    // first open time to arrive and wrongly replace the second.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));  // the older open ends unseen
    EXPECT_EQ(shownFile(app), "Second.pptx");
}

TEST_F(PresentationSourceTest, UnsavedRepairChoicesAskBeforeAnOpenOrAClose) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    auto& repair = app.repairModel();
    ASSERT_TRUE(drop(window, {fileURL(deck("Deck.pptx"))}));
    ASSERT_TRUE(settled(app));
    repair.setSlidesToReveal({2});
    app.commandRelay().setSelection(SidebarSelection::presentationRepair);
    // Taken once the deck has loaded. The same identity after "Keep editing" shows that the
    // document was not reopened, and a different one after "Discard" shows that a new document
    // took its place.
    const auto identity = repair.documentID();

    // "Keep editing" leaves the presentation, the inspection and every choice as they were.
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "drop");
        // The drop counts as accepted even though the open is held back: the window takes the
        // files first and asks afterwards.
        if (byClose)
            app.commandRelay().requestClose();
        else
            EXPECT_TRUE(drop(window, {fileURL(deck("Other.pptx"))}));
        QMessageBox* question = discardQuestion(window);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text(), "Discard changes?");
        EXPECT_FALSE(app.inspectorModel().isLoading());
        answer(*question, "Keep editing");
        // An open or close that wrongly went ahead might take effect only after the click, so it
        // gets 50 ms to show before the state is compared.
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(shownFile(app), "Deck.pptx");
        EXPECT_TRUE(app.inspectorModel().inventory());
        EXPECT_EQ(repair.slidesToReveal(), std::set<std::int64_t>{2});
        EXPECT_EQ(repair.documentID(), identity);
        EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::presentationRepair);
        EXPECT_FALSE(app.inspectorModel().isLoading());
        EXPECT_TRUE(app.commandRelay().documentOpen());
    }

    // "Discard" carries the open out, and the new document starts with no choices.
    ASSERT_TRUE(drop(window, {fileURL(deck("Other.pptx"))}));
    QMessageBox* question = discardQuestion(window);
    ASSERT_NE(question, nullptr);
    answer(*question, "Discard");
    ASSERT_TRUE(settled(app));
    EXPECT_EQ(shownFile(app), "Other.pptx");
    EXPECT_TRUE(repair.slidesToReveal().empty());
    EXPECT_NE(repair.documentID(), identity);

    // ...and closes.
    repair.setSlidesToReveal({1});
    app.commandRelay().requestClose();
    question = discardQuestion(window);
    ASSERT_NE(question, nullptr);
    answer(*question, "Discard");
    // Unlike an open, a close has no load to wait for, so its result is checked right after the
    // click.
    EXPECT_FALSE(app.inspectorModel().inventory());
    EXPECT_TRUE(repair.buildPlan().isEmpty());
    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::home);
}

TEST_F(PresentationSourceTest, QuittingWithUnsavedChoicesAsksAndKeepEditingKeepsTheWindowAndTheWork) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(drop(window, {fileURL(deck("Deck.pptx"))}));
    ASSERT_TRUE(settled(app));
    auto& repair = app.repairModel();
    repair.setSlidesToReveal({2});
    QAction* quit = TavolinTesting::menuAction(window, "Quit");
    ASSERT_NE(quit, nullptr);

    // File > Quit, its shortcut and the window's close button, as the window manager sends it.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"File > Quit", [&] { quit->trigger(); }},
        {"Ctrl+Q",
         [&] {
             window.activateWindow();
             // A shortcut reaches the window only while it is active, hence the wait. A failed
             // ASSERT inside a lambda leaves just the lambda; the test itself runs on to the
             // checks for the question.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
             QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
         }},
        {"close button", [&] { window.windowHandle()->close(); }},
    };
    // The ways run in turn on the same window and the same choice, so each round relies on the
    // previous "Keep editing" having left both in place.
    for (const auto& [way, ask] : ways) {
        SCOPED_TRACE(way);
        ask();
        QMessageBox* question = discardQuestion(window);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text(), "Discard changes?");
        // The window must still be there while the question is open, so the close has to be held
        // back until there is an answer.
        EXPECT_TRUE(window.isVisible());
        answer(*question, "Keep editing");
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(shownFile(app), "Deck.pptx");
        EXPECT_EQ(repair.slidesToReveal(), std::set<std::int64_t>{2});
    }

    window.windowHandle()->close();
    QMessageBox* question = discardQuestion(window);
    ASSERT_NE(question, nullptr);
    answer(*question, "Discard");
    // The window may go a little after the click, so its disappearance is waited for instead of
    // read at once.
    EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }));
}

TEST_F(PresentationSourceTest, NoQuestionWithoutChoicesOrOnceACopyIsSaved) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    auto& repair = app.repairModel();
    ASSERT_TRUE(drop(window, {fileURL(deck("Deck.pptx"))}));
    ASSERT_TRUE(settled(app));
    repair.setSlidesToReveal({2});
    // Recording a saved copy is what makes the choice for slide 2 count as saved. The choice
    // itself is still set, so the open below goes through without a question only because of this
    // line.
    repair.setSavedCopyURL(folder / "Deck (repaired).pptx");

    ASSERT_TRUE(drop(window, {fileURL(deck("Other.pptx"))}));
    ASSERT_TRUE(settled(app));
    EXPECT_EQ(shownFile(app), "Other.pptx");

    // A page other than home, so that the close can be seen to move the selection.
    app.commandRelay().setSelection(SidebarSelection::presentationFile);
    app.commandRelay().requestClose();  // no choices at all
    EXPECT_FALSE(app.inspectorModel().inventory());
    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::home);
    EXPECT_EQ(discardQuestion(window), nullptr);

    TavolinTesting::menuAction(window, "Quit")->trigger();  // nothing to lose: no question either
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(discardQuestion(window), nullptr);
}

TEST_F(PresentationSourceTest, MenuPlaceholderAndToolbarPresentOneOpenPanelThatOpensThroughTheSource) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    auto panel = [&] {
        // Without this flush findChild could still return a panel that is already closed, and the
        // checks for a new one would pass on the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a closed panel is deleted later
        return window.findChild<QFileDialog*>("openPanel");
    };
    const auto& source = window.content().source();

    TavolinTesting::menuAction(window, "Open Presentation\u2026")->trigger();
    ASSERT_TRUE(waitUntil([&] { return panel() != nullptr; }));
    EXPECT_TRUE(source.showsImporter());
    // The action is taken by position, the second on the toolbar, so a new action placed before it
    // would break this step.
    window.findChild<QToolBar*>("presentationToolBar")->actions()[1]->trigger();
    EXPECT_EQ(window.findChildren<QFileDialog*>("openPanel").size(), 1);  // the one already up
    panel()->reject();
    ASSERT_TRUE(waitUntil([&] { return !source.showsImporter(); }));
    // Cancelling must reset the source's importer flag without opening anything; a flag left set
    // would stand in the way of telling the next request apart.
    EXPECT_FALSE(app.inspectorModel().url());

    // With no document open, this page shows the placeholder that holds the button.
    app.commandRelay().setSelection(SidebarSelection::presentationFile);
    auto* placeholderButton = window.findChild<QPushButton*>("openPresentationButton");
    ASSERT_NE(placeholderButton, nullptr);
    // The relay's count keeps growing over the test, so the click is measured against the value
    // just before it.
    const auto requests = app.commandRelay().openRequests();
    placeholderButton->click();
    EXPECT_EQ(app.commandRelay().openRequests(), requests + 1);
    ASSERT_TRUE(waitUntil([&] { return panel() != nullptr && panel()->isVisible(); }));
    const auto chosen = deck("Chosen.potx");
    panel()->selectFile(QString::fromStdString(chosen));
    // QFileDialog makes accept() protected, while QDialog has it public. The cast gives access,
    // and as the method is virtual the file dialog's own version still runs.
    static_cast<QDialog*>(panel())->accept();  // as the panel's Open button does
    ASSERT_TRUE(waitUntil([&] { return shownFile(app) == "Chosen.potx"; }));
    EXPECT_FALSE(source.showsImporter());
}

}  // namespace
