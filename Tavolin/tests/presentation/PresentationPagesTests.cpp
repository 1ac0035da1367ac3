// The start page and the file details page in the window, offscreen over the real engine.
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/form/DetailRowList.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/form/FormNoteLabel.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/presentation/WorkspaceHomeView.hpp>

#include "../TestEnvironment.hpp"

#include <Tavolin/form/DetailRowModel.hpp>

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Tavolin;
using TavolinTesting::waitUntil;
using TavolinWidgets::MainWindow;

// Runs the real window over TavolinApp and the inspection engine, and checks what its pages show
// and where their buttons lead. A test writes a deck into the temporary folder, loads it through
// the inspector model, then picks a page by setting the relay's selection. Widgets are then found
// in the window's object tree by type or object name, and their clicks are checked against the
// relay. A selection change can replace the page, so the page is fetched again with shownPage
// after it, and older page pointers must not be used. The last test needs no window and works on
// the form widgets directly.
class PresentationPagesTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // One slide with a single linked text box. The title and the link target both carry markup, so
    // a view that interprets tags instead of showing them literally changes the expected text. The
    // subject is present but empty, which is what yields the "Subject | Empty" row.
    std::filesystem::path linkedDeck(const std::string& name) {
        using namespace PresentationTestSupport;
        PresentationBuilder builder;
        builder.coreProperties = std::map<std::string, std::string>{{"dc:title", "<i>Plan</i>"}, {"dc:subject", ""}};
        SlideSpec slide;
        slide.shapes.push_back(ShapeSpec::textBox({{.text = "Site", .hyperlink = "https://example.com/<b>x</b>"}}));
        builder.slides.push_back(slide);
        return builder.writeTo(folder / name);
    }

    // The result tells only that loading has ended within the time waitUntil allows. It does not
    // look at whether the inspection succeeded, so callers check the content themselves.
    bool open(TavolinApp& app, const std::filesystem::path& url) {
        app.inspectorModel().open(url);
        return waitUntil([&] { return !app.inspectorModel().isLoading(); });
    }

    // The page on show, once the page it replaced (deleted later) is gone.
    template <class Page>
    static Page* shownPage(MainWindow& window) {
        // A null receiver flushes the pending deletions of all objects. Without this, findChild
        // could return the outgoing page when old and new are of the same type. The result is null
        // when no page of the asked type is in the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<Page*>();
    }

    // The text must match exactly, including any ampersand. isVisibleTo asks whether the button
    // would show if the parent did, so buttons on a hidden section are passed over even when the
    // parent itself is not on screen. Returns null when nothing matches.
    static QAbstractButton* buttonTitled(QWidget& parent, const QString& title) {
        for (auto* button : parent.findChildren<QAbstractButton*>())
            if (button->text() == title && button->isVisibleTo(&parent)) return button;
        return nullptr;
    }

    // The rows of every visible section list as "title | values".
    static QStringList shownRows(QWidget& page) {
        // Rows are read from the models, not from painted text, and keep list and row order, so
        // comparing the result also checks the order. A row "Size" with the values "A" and "B"
        // becomes "Size | A + B".
        QStringList rows;
        for (auto* list : page.findChildren<TavolinWidgets::DetailRowList*>()) {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                rows << index.data().toString() + " | " +
                            index.data(DetailRowModel::valuesRole).toStringList().join(" + ");
            }
        }
        return rows;
    }
};

TEST_F(PresentationPagesTest, TheStartPageInvitesLeadsToTheLibrariesAndContinuesWithTheOpenDeck) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    auto& relay = app.commandRelay();
    auto* home = shownPage<TavolinWidgets::WorkspaceHomeView>(window);
    ASSERT_NE(home, nullptr);
    // isHidden reads the card's own hidden state, whatever its parents do. The card exists from
    // the start and is merely hidden while no deck is open.
    EXPECT_TRUE(window.findChild<QWidget*>("continueCard")->isHidden());
    EXPECT_NE(home->findChild<TavolinWidgets::DeckIllustration*>(), nullptr);

    auto* openButton = home->findChild<QPushButton*>("homeOpenButton");
    // The relay counts requests, so two presses must add two. Comparing with the count taken
    // beforehand keeps the check independent of earlier requests.
    const auto requests = relay.openRequests();
    openButton->click();
    openButton->click();
    EXPECT_EQ(relay.openRequests(), requests + 2);

    const struct {
        const char* title;
        SidebarSelection page;
    } cards[] = {{"My Themes", SidebarSelection::studioThemes},
                 {"Templates & Themes", SidebarSelection::assets},
                 {"Theme Fonts", SidebarSelection::libraryFonts},
                 {"Theme Colors", SidebarSelection::libraryColors}};
    for (const auto& [title, page] : cards) {
        SCOPED_TRACE(title);
        // The click at the end of the previous pass left the start page, so each pass returns to
        // it and looks the page and its card up afresh.
        relay.setSelection(SidebarSelection::home);
        auto* shown = shownPage<TavolinWidgets::WorkspaceHomeView>(window);
        ASSERT_NE(shown, nullptr);
        auto* card = buttonTitled(*shown, title);
        ASSERT_NE(card, nullptr);
        QLabel* sentence = nullptr;  // a press on the card's sentence presses the card
        for (auto* label : card->findChildren<QLabel*>())
            if (label->wordWrap()) sentence = label;
        ASSERT_NE(sentence, nullptr);
        // The press is sent to the label itself, not to the card, so this fails if the label keeps
        // the mouse event from reaching the card.
        QTest::mouseClick(sentence, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(relay.selection(), page);
    }

    ASSERT_TRUE(open(app, linkedDeck("Board <deck>.pptx")));
    relay.setSelection(SidebarSelection::home);
    // The pointer from the top of the test belongs to a page that has since been replaced, so it
    // has to be fetched again.
    home = shownPage<TavolinWidgets::WorkspaceHomeView>(window);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->findChild<QWidget*>("continueCard")->isHidden());
    auto* name = home->findChild<QLabel*>("continueFileName");
    EXPECT_EQ(name->text(), "Board <deck>.pptx");
    // With Qt's automatic text format a label may take "<deck>" for a tag and drop it from the
    // name on screen, while text() would still return the full string. Hence the separate check of
    // the format.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    buttonTitled(*home, "Audit")->click();  // a page without a sidebar row of its own
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationAudit);

    app.inspectorModel().reset();  // the card goes with the presentation
    relay.setSelection(SidebarSelection::home);
    EXPECT_TRUE(shownPage<TavolinWidgets::WorkspaceHomeView>(window)->findChild<QWidget*>("continueCard")->isHidden());
}

TEST_F(PresentationPagesTest, TheFilePageShowsOnlyThePlaceholderWhileNothingIsOpen) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    app.commandRelay().setSelection(SidebarSelection::presentationFile);
    auto* page = shownPage<TavolinWidgets::PresentationFileView>(window);
    ASSERT_NE(page, nullptr);
    // The three lookups test existence, not visibility: the picker and the sharing button must not
    // be built at all without a deck. The window need not be shown for this.
    EXPECT_NE(page->findChild<TavolinWidgets::PresentationEmptyView*>(), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("fileDetailPicker"), nullptr);
    EXPECT_EQ(page->findChild<QPushButton*>("editSharingDetails"), nullptr);
}

TEST_F(PresentationPagesTest, TheFilePageTabsShowTheInspectionAsPlainTextRows) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(open(app, linkedDeck("Plan.pptx")));
    auto& relay = app.commandRelay();
    relay.setSelection(SidebarSelection::presentationFile);
    auto* page = shownPage<TavolinWidgets::PresentationFileView>(window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), "File");
    auto* picker = page->findChild<QButtonGroup*>();
    ASSERT_NE(picker, nullptr);
    QStringList segments;
    for (auto* button : picker->buttons()) segments << button->text();
    EXPECT_EQ(segments,
              (QStringList{"Document Info", "File Size", "Embedded Fonts", "External Links", "Notes and comments"}));
    EXPECT_EQ(page->page(), 0);
    // Just the two properties written by linkedDeck appear; properties absent from the deck get no
    // row.
    EXPECT_EQ(shownRows(*page), (QStringList{"Title | <i>Plan</i>", "Subject | Empty"}));

    // Indexed by tab: the sharing button belongs to Document Info (0) and External Links (3).
    const bool sharingButton[] = {true, false, false, true, false};
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        // button() looks up by group id, not by position, so the picker's ids must run from 0 to 4
        // in step with the page numbers.
        picker->button(tab)->click();
        EXPECT_EQ(page->page(), tab);
        // Pending deletions are not flushed here, so after a switch from tab 0 to tab 1 the old
        // button must already be out of the page's object tree.
        EXPECT_EQ(page->findChild<QPushButton*>("editSharingDetails") != nullptr, sharingButton[tab]);
    }
    picker->button(3)->click();
    EXPECT_EQ(shownRows(*page), QStringList{"https://example.com/<b>x</b> | Hyperlink"});
    picker->button(2)->click();
    auto* note = page->findChild<TavolinWidgets::FormNoteLabel*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "No fonts travel inside this presentation.");
    for (auto* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }

    // The fonts tab has no sharing button, so the test goes back to a tab that does before
    // pressing it.
    picker->button(3)->click();
    page->findChild<QPushButton*>("editSharingDetails")->click();
    EXPECT_EQ(relay.repairPage(), RepairPage::sharing);
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationRepair);

    relay.setSelection(SidebarSelection::presentationFile);  // shown anew: back on Document Info
    EXPECT_EQ(shownPage<TavolinWidgets::PresentationFileView>(window)->page(), 0);
}

// A deck whose writer recorded its folders as empty entries (PptxGenJS does) shows on File Size
// what a deck without them shows: no "Charts" without a chart, no folder counted as a part.
TEST_F(PresentationPagesTest, FileSizeCountsNoFolderRecordsAsParts) {
    using namespace PresentationTestSupport;
    // Both decks come from this one builder, so the folder records are the only intended
    // difference between them.
    PresentationBuilder builder;
    builder.slides.push_back(SlideSpec{});
    auto write = [&](const std::string& name, bool folders) {
        auto package = builder.packageBuilder();
        if (folders)
            for (const char* record : {"ppt/", "ppt/charts/", "ppt/embeddings/", "ppt/media/", "ppt/slides/"})
                package.addStored(record, "");
        const auto bytes = package.build();
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    // Any failure on the way gives an empty list. The assertion on the plain deck's rows therefore
    // keeps two failed loads from passing as equal.
    auto fileSizeRows = [&](const std::filesystem::path& deck) {
        if (!open(app, deck)) return QStringList{};
        app.commandRelay().setSelection(SidebarSelection::presentationFile);
        auto* page = shownPage<TavolinWidgets::PresentationFileView>(window);
        if (!page) return QStringList{};
        buttonTitled(*page, "File Size")->click();
        QStringList counts;  // titles and counts, without the sizes that differ by the folders' records
        // Rows named by a part path and the total size are dropped, since they may vary with the
        // extra records. "Parts" keeps its value because counted folders would raise it; other
        // rows are cut to the title before the first " | ".
        for (const auto& row : shownRows(*page))
            if (!row.startsWith("File size") && !row.startsWith("ppt/") && !row.startsWith("[") &&
                !row.startsWith("_rels") && !row.startsWith("docProps"))
                counts << (row.startsWith("Parts") ? row : row.section(" | ", 0, 0));
        return counts;
    };
    const QStringList plain = fileSizeRows(write("Plain.pptx", false));
    ASSERT_FALSE(plain.isEmpty());
    const QStringList withFolders = fileSizeRows(write("Folders.pptx", true));
    EXPECT_EQ(withFolders.join(", ").toStdString(), plain.join(", ").toStdString());
    EXPECT_FALSE(withFolders.contains("Charts"));
    EXPECT_FALSE(withFolders.contains("Embedded objects"));
}

// The row lists are as tall as their rows and leave the wheel alone, so the window system hands it on to the
// page around them (Qt passes an ignored wheel event to the parent only when it came from the window system).
TEST_F(PresentationPagesTest, RowListsLeaveTheWheelToThePage) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    // The low height makes the File Size page taller than its viewport. The later assertion on the
    // page's scroll range confirms there is something to scroll.
    window.resize(1180, 500);
    window.show();
    ASSERT_TRUE(open(app, linkedDeck("Plan.pptx")));
    app.commandRelay().setSelection(SidebarSelection::presentationFile);
    auto* page = shownPage<TavolinWidgets::PresentationFileView>(window);
    ASSERT_NE(page, nullptr);
    page->setPage(1);
    // The predicate never holds, so this runs out its full 100 ms.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));  // layouts settle
    ASSERT_GT(window.findChild<QScrollArea*>("pageScroller")->verticalScrollBar()->maximum(), 0);
    const auto lists = page->findChildren<TavolinWidgets::DetailRowList*>();
    ASSERT_EQ(lists.size(), 2);  // the totals and the biggest parts
    for (auto* list : lists) {
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(list->height(), list->sizeHint().height());
        QWidget* target = list->viewport();
        const QPointF inside(10, 10);
        // An angle delta of -120 is one ordinary wheel notch downwards. Events start out accepted,
        // so a false flag afterwards means the list's handling ignored it.
        QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        EXPECT_FALSE(wheel.isAccepted());
    }
}

TEST_F(PresentationPagesTest, FormPiecesCopyTheSelectedRowFoldAndLabelTheirValues) {
    DetailRowModel model;
    model.setRows({{.id = "a", .title = "Title", .values = {"Deck"}, .copyText = "Deck"},
                   {.id = "b", .title = "Subject", .values = {"Empty"}, .valuesArePlaceholder = true}});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // A model reset makes attached views drop their selection and current row, so refreshing with
    // equal rows must not cause one.
    model.setRows(model.rows());  // the same rows: no reset
    EXPECT_EQ(resets.count(), 0);
    TavolinWidgets::DetailRowList list(&model);
    list.resize(400, list.sizeHint().height());
    EXPECT_GT(list.sizeHint().height(), 40);
    list.setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(list.selectedCopyText(), "Deck");
    QTest::keySequence(&list, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "Deck");
    list.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(list.selectedCopyText(), "");  // our placeholder word is not the file's text

    // A link target of megabytes still lays out in two lines and draws.
    DetailRowModel huge;
    // The target is 3,000,024 characters long. Height, drawing and tooltip must each stay bounded,
    // the tooltip below 10,000 characters.
    const std::string target = "https://example.com/" + std::string(3'000'000, 'a') + "/end";
    huge.setRows({{.id = "link", .title = target, .titleLines = 2, .values = {"Hyperlink"}, .copyText = target}});
    TavolinWidgets::DetailRowList hugeList(&huge);
    hugeList.resize(500, hugeList.sizeHint().height());
    EXPECT_LT(hugeList.sizeHint().height(), 120);
    // grab() renders the widget, so this exercises the painting code as well as the layout.
    EXPECT_FALSE(hugeList.grab().isNull());
    EXPECT_LT(hugeList.toolTipAt(huge.index(0, 0)).size(), 10'000);

    // A tooltip shows the file's text literally, never as markup.
    const QString tip = list.toolTipAt(model.index(0, 0));
    model.setRows({{.id = "k", .title = "Keywords", .values = {"<b>x</b>"}, .copyText = "<b>x</b>"}});
    QTextDocument shown;
    // Parsing the tooltip as HTML gives back the text a reader would see. Unescaped, "<b>x</b>"
    // would come back as just "x".
    shown.setHtml(list.toolTipAt(model.index(0, 0)));
    EXPECT_EQ(shown.toPlainText(), "<b>x</b>");
    EXPECT_FALSE(tip.isEmpty());

    auto* field = new QLineEdit;
    TavolinWidgets::LabeledRow row("Title", field);
    EXPECT_EQ(row.label(), "Title");
    EXPECT_EQ(row.value(), field);
    auto* content = new QLabel("inside");
    TavolinWidgets::DisclosureGroup group("More", content);
    // isVisible is true only when the ancestors are shown too. Without this call the content would
    // count as invisible even after expanding.
    group.show();
    EXPECT_FALSE(group.isExpanded());
    EXPECT_FALSE(content->isVisible());
    QSignalSpy toggles(&group, &TavolinWidgets::DisclosureGroup::expandedChanged);
    group.findChild<QAbstractButton*>("disclosureToggle")->click();
    EXPECT_TRUE(group.isExpanded());
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(toggles.count(), 1);

    // A section with a note and no rows builds no row list, yet its row model still exists and is
    // empty.
    TavolinWidgets::FormSectionBox section(FormSection{"Header", "", FormNote{"Nothing here", "info.circle"}, {}});
    EXPECT_TRUE(section.findChild<QLabel*>("sectionFooter")->isHidden());
    EXPECT_EQ(section.findChild<TavolinWidgets::DetailRowList*>(), nullptr);
    EXPECT_EQ(section.rowModel()->rowCount(), 0);
}

}  // namespace
