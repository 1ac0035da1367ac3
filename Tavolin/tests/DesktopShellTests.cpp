// The window as a Linux desktop user meets it, offscreen: pages that scroll, an
// open that shows it is running and can be given up, File > Quit and Help >
// About, icons without an icon theme, and where settings and panels live.
#include <TavolinWidgets/AppStart.hpp>
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>

#include "MenuTesting.hpp"
#include "TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Tavolin/AboutTavolin.hpp>
#include <Tavolin/AppCommands.hpp>

#include <QAbstractItemView>
#include <QScrollBar>
#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <future>
#include <set>

namespace {

using namespace Tavolin;
using TavolinTesting::menuAction;
using TavolinTesting::waitUntil;
using TavolinWidgets::MainWindow;

using DesktopShell = TavolinTesting::TemporaryFolderTest;

TEST_F(DesktopShell, AnEightyFontDeckScrollsInsteadOfGrowingTheWindow) {
    PresentationTestSupport::PresentationBuilder builder;
    PresentationTestSupport::SlideSpec slide;
    for (int font = 1; font <= 80; ++font)
        slide.shapes.push_back(PresentationTestSupport::ShapeSpec::textBox(
            {{.text = "Sample", .latin = "Brand Face " + std::to_string(font)}}));
    builder.slides.push_back(slide);
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    app.inspectorModel().open(builder.writeTo(folder / "Eighty fonts.pptx"));
    ASSERT_TRUE(waitUntil([&] { return app.inspectorModel().fonts().size() >= 80; }));

    const QSize screen(1200, 900);
    auto withinScreen = [&] {
        QApplication::processEvents();
        return window.width() <= screen.width() && window.height() <= screen.height() &&
               window.minimumSizeHint().height() <= screen.height();
    };
    app.commandRelay().setSelection(SidebarSelection::presentationFonts);
    QApplication::processEvents();  // a new page shows on the next turn
    QWidget* page = nullptr;
    for (auto* shown : window.findChildren<QWidget*>("presentationFonts"))
        if (shown->isVisible()) page = shown;
    ASSERT_NE(page, nullptr);
    // The 80 rows are taller than the screen; the font list scrolls them itself.
    auto* list = page->findChild<QAbstractItemView*>("fontList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 80);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(withinScreen()) << window.width() << "x" << window.height();
    app.commandRelay().setSelection(SidebarSelection::presentationOverview);
    EXPECT_TRUE(withinScreen()) << window.width() << "x" << window.height();
}

// Reads that wait for the test to let them go, so an open can be watched while it runs.
struct HeldOpen {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    InspectionServices services() {
        return {[released = released](const std::filesystem::path&, const Platform::CancellationToken&) {
                    released.wait();
                    return PresentationReads{};
                },
                [](const auto&, const auto&, const auto&) { return PresentationModel::ThemeAudit{}; }};
    }
};

// A first open has nothing to close yet, so "Close Presentation" stays away; Escape gives the open up.
TEST_F(DesktopShell, AnOpenShowsWhatItOpensWhileItRunsAndEscapeGivesItUp) {
    HeldOpen held;
    TavolinApp app(held.services(), folder);
    MainWindow window(app);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* status = window.findChild<QLabel*>("statusLine");
    auto* progress = window.findChild<QProgressBar*>("openProgress");
    QAction* close = window.findChild<QToolBar*>("presentationToolBar")->actions().front();
    EXPECT_TRUE(progress->isHidden());
    EXPECT_FALSE(close->isVisible());

    app.inspectorModel().open(folder / "Quarterly review.pptx");
    EXPECT_EQ(status->text(), "Opening \u201CQuarterly review.pptx\u201D\u2026");
    EXPECT_FALSE(progress->isHidden());
    EXPECT_EQ(progress->maximum(), 0);  // indeterminate
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(window.findChild<QWidget*>("loadingOverlay")->isHidden());  // centred over the page

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(app.inspectorModel().isLoading());
    EXPECT_EQ(status->text(), "Ready when you are");
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(close->isVisible());
    EXPECT_TRUE(window.findChild<QWidget*>("loadingOverlay")->isHidden());
    held.release.set_value();
    waitUntil([] { return false; }, std::chrono::milliseconds(100));  // the given-up open ends unseen
    EXPECT_FALSE(app.inspectorModel().url() || app.inspectorModel().lastError());
}

TEST_F(DesktopShell, FileQuitClosesTheWindowAndHelpAboutNamesVersionPurposeAndLicences) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    menuAction(window, "About Tavolin")->trigger();
    QMessageBox* about = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (about = window.findChild<QMessageBox*>("aboutBox")) != nullptr; }));
    EXPECT_EQ(about->windowTitle(), "About Tavolin");
    EXPECT_EQ(about->text(), "Tavolin " + QString::fromStdString(AboutTavolin::version()));
    EXPECT_FALSE(AboutTavolin::version().empty());
    for (const QString& line :
         {QString::fromUtf8(AboutTavolin::summary.data(), AboutTavolin::summary.size()), QString("Qt 6: LGPL-3.0"),
          QString("zlib: zlib License"), QString("Tango icon library: public domain")})
        EXPECT_TRUE(about->informativeText().contains(line)) << line.toStdString();
    about->accept();

    QAction* quit = menuAction(window, "Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->trigger();
    EXPECT_FALSE(window.isVisible());
}

// Every symbol the window shows has a picture of its own in the app, so a desktop without an
// icon theme never falls back to a letter in a square.
TEST_F(DesktopShell, EverySymbolTheAppShowsHasABundledPicture) {
    CommandRelay relay;
    std::set<std::string> shown = {"doc.fill", "sparkles",     "hourglass", "xmark.circle",
                                   "folder",   "doc.richtext", "power",     "info.circle"};
    std::function<void(const std::vector<MenuCommand>&)> collect = [&](const auto& items) {
        for (const auto& item : items) {
            if (!item.symbol.empty()) shown.insert(item.symbol);
            collect(item.submenu);
        }
    };
    for (const auto& menu : TavolinCommands(relay, std::nullopt).menus()) collect(menu.items);
    for (int selection = 0; selection <= static_cast<int>(SidebarSelection::libraryColors); ++selection)
        shown.insert(std::string(symbol(static_cast<SidebarSelection>(selection))));
    for (const auto& name : shown) {
        EXPECT_TRUE(TavolinWidgets::isMappedSymbol(name)) << name;
        EXPECT_FALSE(TavolinWidgets::bundledSymbolIcon(name).pixmap(32, 32).isNull()) << name;
    }
    EXPECT_FALSE(TavolinWidgets::applicationIcon().pixmap(64, 64).isNull());
}

// Without an icon theme a status still shows a picture of its meaning: "No findings" is no alarm
// and a skipped step no stop sign. Views that rebuild are handed the icon already made.
TEST_F(DesktopShell, StatusSymbolsShowAPictureOfTheirMeaningWithoutAnIconTheme) {
    const QString theme = QIcon::themeName();
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    const auto meaning = [&](const char* file) {
        return picture(QIcon(QStringLiteral(":/symbols/%1.svg").arg(QString::fromLatin1(file))));
    };
    const struct {
        const char* symbol;
        const char* meaning;
    } cases[] = {
        {"checkmark.circle", "emblem-default"},
        {"checkmark.circle.fill", "emblem-default"},
        {"checkmark.seal", "emblem-default"},
        {"checkmark.shield", "emblem-default"},
        {"info.circle", "dialog-information"},
        {"questionmark.circle", "dialog-information"},
        {"hand.raised", "dialog-information"},
        {"exclamationmark.triangle", "dialog-warning"},
        {"sparkles", "star"},
        {"arrow.trianglehead.2.clockwise", "view-refresh"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.symbol);
        EXPECT_EQ(picture(TavolinWidgets::symbolIcon(entry.symbol)), meaning(entry.meaning));
        EXPECT_EQ(TavolinWidgets::symbolIcon(entry.symbol).cacheKey(),
                  TavolinWidgets::symbolIcon(entry.symbol).cacheKey());
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(theme);
}

// "Open with Tavolin" starts the app with the file, as a path or a "file:" URL, perhaps after an
// option: it opens as a file chosen in File > Open does, and its folder is remembered the same way.
TEST_F(DesktopShell, StartingWithAFileOpensThatPresentation) {
    PresentationTestSupport::PresentationBuilder builder;
    builder.slides.push_back({});
    std::filesystem::create_directories(folder / "Decks");
    const auto deck = builder.writeTo(folder / "Decks" / "Quarterly review.pptx");
    const QString path = QString::fromStdString(deck.string());
    for (const QString& argument : {path, QUrl::fromLocalFile(path).toString()}) {
        SCOPED_TRACE(argument.toStdString());
        TavolinApp app(InspectionServices::engine(), folder / "data");
        const auto window = TavolinWidgets::startApp(app, {"Tavolin", "--reverse", argument, "Other.pptx"});
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(waitUntil([&] { return app.inspectorModel().inventory().has_value(); }));
        EXPECT_EQ(app.inspectorModel().url(), deck);
        EXPECT_EQ(app.lastUsedFolder(), folder / "Decks");
    }
    TavolinApp app(InspectionServices::engine(), folder / "plain");
    const auto window = TavolinWidgets::startApp(app, {"Tavolin"});
    EXPECT_FALSE(app.inspectorModel().isLoading() || app.inspectorModel().url());
}

// A path mistyped on the command line, or a file deleted before "Open with Tavolin" reached it,
// was never opened: the alert says the file cannot be found, not that it left where it was opened.
TEST_F(DesktopShell, StartingWithAFileThatIsNotThereSaysItCannotBeFound) {
    TavolinApp app(InspectionServices::engine(), folder / "data");
    const auto window =
        TavolinWidgets::startApp(app, {"Tavolin", QString::fromStdString((folder / "Quartely review.pptx").string())});
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = window->findChild<QMessageBox*>("alert")) != nullptr; }));
    EXPECT_EQ(alert->windowTitle(), "This presentation could not be opened");
    EXPECT_EQ(alert->text(),
              "Tavolin cannot find \u201CQuartely review.pptx\u201D. It may have been moved, renamed or deleted; "
              "open it from where it is now.");
    EXPECT_FALSE(alert->text().contains("opened from"));
    alert->accept();
    EXPECT_FALSE(app.inspectorModel().url());
}

// The window opens where and as large as it was when it last closed; the first run gets the default.
TEST_F(DesktopShell, TheWindowComesBackWithItsLastSizeAndPlace) {
    TavolinApp app(InspectionServices::engine(), folder);
    {
        MainWindow window(app);
        EXPECT_EQ(window.size(), QSize(1180, 800));
        window.show();
        window.setGeometry(window.x(), 40, window.width(), 500);
        ASSERT_TRUE(waitUntil([&] { return window.height() == 500; }));
    }
    MainWindow window(app);
    EXPECT_EQ(window.height(), 500);
    EXPECT_EQ(window.y(), 40);
}

TEST_F(DesktopShell, SettingsLiveInTheConfigFolderOfTavolin) {
    const QByteArray config = QByteArray::fromStdString((folder / "config").string());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config);
    const QString organisation = QCoreApplication::organizationName(), name = QCoreApplication::applicationName();
    TavolinApp::nameApplication();
    const QString file = QSettings().fileName();
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(name);
    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(file, QString::fromUtf8(config) + "/Tavolin/Tavolin.conf");
}

TEST_F(DesktopShell, PanelsStartInTheFolderLastUsedInThisRunOrAnEarlierOne) {
    const auto decks = folder / "Decks";
    std::filesystem::create_directories(decks);
    {
        TavolinApp app(InspectionServices::engine(), folder);
        EXPECT_EQ(app.lastUsedFolder(), std::filesystem::path(QDir::homePath().toStdString()));
        app.rememberFolderOf(decks / "Quarterly review.pptx");
        EXPECT_EQ(app.lastUsedFolder(), decks);
    }
    TavolinApp app(InspectionServices::engine(), folder);
    EXPECT_EQ(app.lastUsedFolder(), decks);
    MainWindow window(app);
    app.commandRelay().requestOpen();
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = window.findChild<QFileDialog*>("openPanel")) != nullptr; }));
    EXPECT_EQ(panel->directory().absolutePath().toStdString(), decks.string());
    EXPECT_FALSE(panel->testOption(QFileDialog::DontUseNativeDialog));
    panel->reject();
    // The save panel is of the same kind as the open panel, and starts in the same folder.
    QFileDialog* savePanel = nullptr;
    QTimer::singleShot(0, &window, [&] {
        waitUntil([&] { return (savePanel = window.findChild<QFileDialog*>("savePanel")) != nullptr; });
        if (!savePanel) return;
        EXPECT_FALSE(savePanel->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(savePanel->directory().absolutePath().toStdString(), decks.string());
        savePanel->reject();
    });
    EXPECT_EQ(window.content().chooseDestination("Quarterly review (repaired).pptx"), std::nullopt);
    EXPECT_NE(savePanel, nullptr);

    std::filesystem::remove(decks);  // a folder that is gone gives way to the home folder
    EXPECT_EQ(app.lastUsedFolder(), std::filesystem::path(QDir::homePath().toStdString()));
}

// The save panel keeps to the copy's own file type, as the platform's panel does: a bare name, or
// one with a dot of its own, gets the copy's extension, spelt as the suggestion spells it; another
// presentation's extension gives way to it (PowerPoint refuses a macro-enabled deck named ".pptx");
// a name that has it keeps it; and a folder's name still opens that folder.
TEST_F(DesktopShell, TheSavePanelKeepsTheCopysOwnExtension) {
    struct Case {
        const char* suggested;
        std::vector<const char*> typed;  // entered one after the other
        const char* saved;
    };
    std::filesystem::create_directories(folder / "Decks");
    const Case cases[] = {
        {"Quarterly review (repaired).pptx", {"my copy"}, "my copy.pptx"},
        {"Budget.final (repaired).POTM", {"Budget for print"}, "Budget for print.POTM"},
        {"Macros (repaired).pptm", {"macros kept.pptm"}, "macros kept.pptm"},
        {"Macros (repaired).pptm", {"macros kept.pptx"}, "macros kept.pptm"},
        {"Template (repaired).potx", {"Budget v2.1"}, "Budget v2.1.potx"},
        {"Template (repaired).potx", {"Plan.PPTX"}, "Plan.potx"},
        {"Quarterly review (repaired).pptx", {"Decks", "in a folder"}, "Decks/in a folder.pptx"},
    };
    TavolinApp app(InspectionServices::engine(), folder);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.saved);
        app.rememberFolderOf(folder / "deck.pptx");
        MainWindow window(app);
        std::size_t entered = 0;
        QTimer::singleShot(0, &window, [&] {
            QFileDialog* panel = nullptr;
            waitUntil([&] { return (panel = window.findChild<QFileDialog*>("savePanel")) != nullptr; });
            if (!panel) return;
            auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
            if (!name) return panel->reject();
            for (const char* typed : test.typed) {
                if (!panel->isVisible()) break;
                name->setText(QString::fromUtf8(typed));
                QTest::keyClick(name, Qt::Key_Return);
                ++entered;
            }
            if (panel->isVisible()) panel->reject();
        });
        const auto chosen = window.content().chooseDestination(test.suggested);
        EXPECT_EQ(entered, test.typed.size());
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, folder / test.saved);
    }
}

}  // namespace
