// The collection page's logic without its widgets: what it shows, the
// selected asset and the menu actions, the import review, the rename and
// Trash dialogs, the page's failure reports, and the detail pane's facts.
#include <Tavolin/AppCommands.hpp>
#include <Tavolin/collection/AssetDetail.hpp>
#include <Tavolin/collection/AssetLibraryPage.hpp>

#include "../TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using namespace Tavolin;
using TavolinTesting::waitUntil;

void writePotx(const fs::path& path) {
    PresentationTestSupport::PresentationBuilder deck;
    deck.mainContentType = PresentationTestSupport::templateMainType;
    deck.slides.push_back({});
    deck.writeTo(path);
}

class AssetLibraryPageTest : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        assets = folder / "Office Assets";
        fs::create_directories(assets);
        AssetLibraryServices services = AssetLibraryServices::system();
        services.moveToTrash = [this](const fs::path& file) {
            if (trashFails) throw std::runtime_error("the Trash is full");
            trashed.push_back(file);
            fs::remove(file);
        };
        model = std::make_unique<AssetLibraryModel>(assets, services);
        page = std::make_unique<AssetLibraryPage>(
            *model, relay,
            AssetLibraryPageServices{.reveal = [this](const fs::path& file) { revealed.push_back(file); },
                                     .inspect = [this](const fs::path& file) { inspected.push_back(file); }});
    }

    /// Files of any content: the listing reads only names, sizes and dates.
    void add(std::initializer_list<const char*> names) {
        for (const char* name : names) std::ofstream(assets / name) << "bytes of " << name;
        model->reload();
    }

    OfficeAsset asset(const std::string& name) const {
        for (const auto& item : model->items())
            if (item.fileName() == name) return item;
        return {.url = assets / name};
    }

    /// The collection's file names, sorted (the listing keeps the folder's order).
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const auto& item : model->items()) names.push_back(item.fileName());
        std::ranges::sort(names);
        return names;
    }

    fs::path assets;
    CommandRelay relay;
    std::unique_ptr<AssetLibraryModel> model;
    std::unique_ptr<AssetLibraryPage> page;
    std::vector<fs::path> revealed;
    std::vector<fs::path> inspected;
    std::vector<fs::path> trashed;
    bool trashFails = false;
};

TEST_F(AssetLibraryPageTest, ContentIsEmptyBeforeNoResultsAndResetFiltersKeepsTheSortOrder) {
    model->setQuery("pitch");
    EXPECT_EQ(page->content(), AssetLibraryPage::Content::empty);  // an empty collection, whatever the search
    EXPECT_EQ(page->countText(), "0 items");

    add({"Pitch.potx", "Brand.thmx", "Letter.dotx"});
    EXPECT_EQ(page->content(), AssetLibraryPage::Content::list);
    EXPECT_EQ(page->countText(), "1 item");
    model->setCategory("Excel");
    EXPECT_EQ(page->content(), AssetLibraryPage::Content::noResults);
    EXPECT_EQ(page->countText(), "0 items");

    model->setFavoritesOnly(true);
    model->setNewestFirst(true);
    page->resetFilters();
    EXPECT_EQ(model->query(), "");
    EXPECT_EQ(model->category(), "All");
    EXPECT_FALSE(model->favoritesOnly());
    EXPECT_TRUE(model->newestFirst());
    EXPECT_EQ(page->content(), AssetLibraryPage::Content::list);
    EXPECT_EQ(page->countText(), "3 items");
}

TEST_F(AssetLibraryPageTest, AHiddenSelectionHasNoDetailAndLeavesOnlyImportInTheMenus) {
    add({"Pitch.potx", "Brand.thmx"});
    auto present = [](const WorkspaceActions& actions) {
        return std::vector<bool>{bool(actions.edit),       bool(actions.duplicate),   bool(actions.rename),
                                 bool(actions.deleteItem), bool(actions.importFiles), bool(actions.exportCopy),
                                 bool(actions.reveal),     bool(actions.install)};
    };
    EXPECT_EQ(present(page->workspaceActions()),
              (std::vector<bool>{false, false, false, false, true, false, false, false}));

    int actionChanges = 0;
    QObject::connect(page.get(), &AssetLibraryPage::actionsChanged, [&] { ++actionChanges; });
    page->setSelection(assets / "Pitch.potx");
    ASSERT_TRUE(page->selectedItem());
    EXPECT_EQ(page->selectedItem()->fileName(), "Pitch.potx");
    EXPECT_EQ(present(page->workspaceActions()), (std::vector<bool>{false, true, true, true, true, true, true, false}));

    model->setQuery("brand");  // hides the selected asset; the selection itself stays
    EXPECT_FALSE(page->selectedItem());
    EXPECT_EQ(page->selection(), assets / "Pitch.potx");
    EXPECT_FALSE(page->workspaceActions().duplicate);
    model->setQuery("");
    EXPECT_EQ(page->selectedItem()->fileName(), "Pitch.potx");
    EXPECT_EQ(actionChanges, 3);

    page->workspaceActions().reveal();
    page->workspaceActions().importFiles();
    EXPECT_EQ(revealed, std::vector<fs::path>{assets / "Pitch.potx"});
    EXPECT_TRUE(page->showsImporter());
}

TEST_F(AssetLibraryPageTest, TheContextMenuActsOnTheFirstCollectionAssetOfItsRowsVisibleOrNot) {
    add({"A.potx", "B.thmx"});
    model->setCategory("PowerPoint");
    EXPECT_EQ(page->contextMenuAsset({assets / "B.thmx", assets / "A.potx"}), model->items().front());
    EXPECT_EQ(page->contextMenuAsset({assets / "B.thmx"})->fileName(), "B.thmx");
    EXPECT_FALSE(page->contextMenuAsset({assets / "C.potx"}));
    EXPECT_FALSE(page->contextMenuAsset({}));
}

TEST_F(AssetLibraryPageTest, ThePickedFilesWaitForTheReviewAndOnlyImportCopiesImportsThem) {
    const fs::path a = folder / "A.potx";
    const fs::path b = folder / "Sales.Kickoff.potx";
    writePotx(a);
    writePotx(b);

    page->openPicker();
    EXPECT_TRUE(page->showsImporter());
    page->pickerFinished({});  // nothing picked: no review
    page->pickerClosed();
    EXPECT_FALSE(page->showsImporter());
    EXPECT_FALSE(page->showsReview());

    page->pickerFinished({b, a});
    EXPECT_TRUE(page->showsReview());
    EXPECT_EQ(page->pending(), (std::vector<fs::path>{b, a}));
    page->cancelImport();
    EXPECT_FALSE(page->showsReview());
    EXPECT_TRUE(page->pending().empty());
    EXPECT_TRUE(model->items().empty());

    page->pickerFinished({a});
    page->reviewClosed();  // closed some other way: the file stays pending, not imported
    EXPECT_FALSE(page->showsReview());
    EXPECT_EQ(page->pending(), std::vector<fs::path>{a});

    page->pickerFinished({b, a});
    bool reviewOpenWhenImportStarted = true;
    QObject::connect(model.get(), &AssetLibraryModel::isWorkingChanged, [&] {
        if (model->isWorking()) reviewOpenWhenImportStarted = page->showsReview();
    });
    page->confirmImport();
    EXPECT_FALSE(reviewOpenWhenImportStarted);
    EXPECT_TRUE(page->pending().empty());
    ASSERT_TRUE(waitUntil([&] { return !model->isWorking(); }));
    EXPECT_EQ(listed(), (std::vector<std::string>{"A.potx", "Sales.Kickoff.potx"}));
    EXPECT_FALSE(model->error());

    page->pickerFailed("The folder could not be read.");
    EXPECT_EQ(model->error(), "The folder could not be read.");
    page->dismissError();
    EXPECT_FALSE(model->error());
}

TEST_F(AssetLibraryPageTest, RenameStartsFromTheBaseNameAndTheModelJudgesTheNewName) {
    add({"Deck.final.potx"});
    page->rename(asset("Deck.final.potx"));
    ASSERT_TRUE(page->renamed());
    EXPECT_EQ(page->newName(), "Deck.final");

    page->commitRename();  // unchanged: nothing happens, nothing is said
    EXPECT_FALSE(page->renamed());
    EXPECT_EQ(listed(), std::vector<std::string>{"Deck.final.potx"});
    EXPECT_FALSE(model->error());

    page->rename(asset("Deck.final.potx"));
    page->setNewName("Q3/Q4");
    page->commitRename();
    EXPECT_EQ(model->error(), AssetLibraryModel::badNameMessage);
    EXPECT_EQ(listed(), std::vector<std::string>{"Deck.final.potx"});

    page->rename(asset("Deck.final.potx"));
    page->setNewName("Board");
    page->renameClosed();  // "Cancel"
    page->commitRename();  // nothing is open any more
    EXPECT_EQ(listed(), std::vector<std::string>{"Deck.final.potx"});
    EXPECT_EQ(page->newName(), "Board");  // kept until the next rename
}

TEST_F(AssetLibraryPageTest, NothingMovesToTheTrashUntilConfirmedAndAFailureIsReportedWithoutReload) {
    add({"Deck.potx", "Other.potx"});
    model->toggleFavorite(asset("Deck.potx"));

    page->deleteAsset(asset("Deck.potx"));
    EXPECT_TRUE(page->deleting());
    page->trashClosed();  // "Cancel"
    page->confirmTrash();
    EXPECT_TRUE(trashed.empty());
    EXPECT_EQ(listed().size(), 2u);

    trashFails = true;
    page->deleteAsset(asset("Deck.potx"));
    page->confirmTrash();
    EXPECT_FALSE(page->deleting());
    ASSERT_TRUE(model->error());
    EXPECT_EQ(*model->error(), "\"Deck.potx\" could not be moved to the Trash.")
        << "the cause's own text is not for users";
    EXPECT_EQ(listed().size(), 2u);

    trashFails = false;
    page->deleteAsset(asset("Deck.potx"));
    page->confirmTrash();
    EXPECT_EQ(trashed, std::vector<fs::path>{assets / "Deck.potx"});
    EXPECT_EQ(listed(), std::vector<std::string>{"Other.potx"});
    EXPECT_TRUE(model->favorites().empty());
}

TEST_F(AssetLibraryPageTest, DuplicateAndFavoriteReloadOnSuccessAndReportFailures) {
    add({"Pitch.potx"});
    page->duplicate(asset("Pitch.potx"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Pitch 2.potx", "Pitch.potx"}));
    page->duplicate(asset("Gone.potx"));
    ASSERT_TRUE(model->error());
    EXPECT_NE(model->error()->find("Gone.potx"), std::string::npos);
    page->dismissError();

    page->toggleFavorite(asset("Pitch.potx"));
    EXPECT_TRUE(AssetDetail::of(asset("Pitch.potx"), model->favorites()).favorite);
    EXPECT_STREQ(AssetDetail::of(asset("Pitch.potx"), model->favorites()).favoriteTitle(), "Remove Favorite");
    page->toggleFavorite(asset("Pitch.potx"));
    EXPECT_STREQ(AssetDetail::of(asset("Pitch.potx"), model->favorites()).favoriteTitle(), "Add Favorite");
    EXPECT_FALSE(model->error());
}

TEST_F(AssetLibraryPageTest, InspectHandsTheCollectionsOwnFileToTheInspector) {
    add({"Pitch.potx"});
    page->inspect(asset("Pitch.potx"));
    EXPECT_EQ(inspected, std::vector<fs::path>{assets / "Pitch.potx"});
}

TEST_F(AssetLibraryPageTest, OnlyAnImportRequestAddressedToThisPageOpensThePicker) {
    const TavolinCommands commands(relay, std::nullopt);
    commands.create(SidebarSelection::studioThemes);
    EXPECT_FALSE(page->showsImporter());
    EXPECT_EQ(relay.creationTarget(), SidebarSelection::studioThemes);

    commands.create(SidebarSelection::assets);
    EXPECT_TRUE(page->showsImporter());
    EXPECT_FALSE(relay.creationTarget());
    page->pickerClosed();
    page->takeCreationRequest();  // the page shown again later: the request was served
    EXPECT_FALSE(page->showsImporter());
}

TEST(AssetDetail, FactsFollowTheExtensionInAnyCase) {
    struct Case {
        const char* file;
        const char* name;
        const char* kind;
        const char* kindLine;
        bool macro;
        bool inspects;
    };
    const Case cases[] = {
        {"Quarterly.potm", "Quarterly", "PowerPoint", "PowerPoint \u00B7 POTM", true, true},
        {"Deck.POTM", "Deck", "PowerPoint", "PowerPoint \u00B7 POTM", true, true},
        {"Pitch.potx", "Pitch", "PowerPoint", "PowerPoint \u00B7 POTX", false, true},
        {"Letter.dotm", "Letter", "Word", "Word \u00B7 DOTM", true, false},
        {"Budget.XLTX", "Budget", "Excel", "Excel \u00B7 XLTX", false, false},
        {"Brand.thmx", "Brand", "Office Theme", "Office Theme \u00B7 THMX", false, false},
        {"Sales.Kickoff.xltm", "Sales.Kickoff", "Excel", "Excel \u00B7 XLTM", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const OfficeAsset asset{.url = fs::path("/collection") / c.file, .size = 1500};
        const auto detail = AssetDetail::of(asset, {}, QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(detail.displayName, c.name);
        EXPECT_EQ(detail.fileName, c.file);
        EXPECT_EQ(detail.kind, c.kind);
        EXPECT_EQ(kindLine(asset), c.kindLine);
        EXPECT_EQ(detail.macroEnabled, c.macro);
        EXPECT_EQ(detail.opensInInspector, c.inspects);
        EXPECT_EQ(detail.sizeText, "2 KB");
        EXPECT_EQ(detail.modifiedText, "\u2014");  // the file system gave no date
    }
}

TEST(AssetDetail, TheModifiedDateIsTheLocalDateAlone) {
    const std::chrono::sys_seconds noon =
        std::chrono::sys_days(std::chrono::year(2026) / 3 / 14) + std::chrono::hours(12);
    const auto when = std::chrono::file_clock::from_sys(noon);
    const OfficeAsset asset{.url = "/collection/Pitch.potx", .size = 2'400'000, .modified = when};
    const auto detail = AssetDetail::of(asset, {"Pitch.potx"}, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_NE(detail.modifiedText.find("March 14, 2026"), std::string::npos) << detail.modifiedText;
    EXPECT_EQ(detail.modifiedText.find(':'), std::string::npos);  // no time
    EXPECT_EQ(detail.sizeText, "2.4 MB");
    EXPECT_TRUE(detail.favorite);
}

}  // namespace
