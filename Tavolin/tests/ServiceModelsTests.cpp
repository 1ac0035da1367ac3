// The models of later parts of the app in the form the window relies on: the
// template collection's listing, the themes folder's reconnection and the
// repair flow's save panel, the studio's unreadable designs.
#include <Tavolin/AssetLibraryModel.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/StudioModel.hpp>
#include <Tavolin/repair/RepairModel.hpp>

#include "TestEnvironment.hpp"

#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace Tavolin;

class TemporaryFolder : public TavolinTesting::TemporaryFolderTest {
protected:
    void write(const std::filesystem::path& path, const std::string& contents) { std::ofstream(path) << contents; }
};

using AssetLibraryModelTest = TemporaryFolder;

TEST_F(AssetLibraryModelTest, StartsEmptyAndTheFirstReloadCreatesTheFolder) {
    AssetLibraryModel model(folder / "Data" / "Office Assets");
    EXPECT_TRUE(model.items().empty() && model.favorites().empty());
    EXPECT_FALSE(model.isWorking() || model.favoritesOnly() || model.newestFirst());
    EXPECT_EQ(model.category(), "All");
    EXPECT_EQ(model.query(), "");
    EXPECT_FALSE(model.error());
    EXPECT_FALSE(std::filesystem::exists(model.folder()));

    model.reload();
    EXPECT_TRUE(std::filesystem::is_directory(model.folder()));
    EXPECT_TRUE(model.items().empty() && model.favorites().empty());
    EXPECT_FALSE(model.error());
}

TEST_F(AssetLibraryModelTest, ListsOnlyVisibleTemplateFilesWithTheirSizes) {
    write(folder / "Deck.POTX", "12345");
    write(folder / "Notes.txt", "x");
    write(folder / ".Hidden.potx", "x");
    std::filesystem::create_directory(folder / "Set.potx");
    AssetLibraryModel model(folder);
    model.reload();
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_EQ(model.items()[0].url, folder / "Deck.POTX");
    EXPECT_EQ(model.items()[0].size, 5);
    EXPECT_EQ(model.items()[0].modified, std::filesystem::last_write_time(folder / "Deck.POTX"));
}

TEST_F(AssetLibraryModelTest, ABadFavouritesFileKeepsTheFavouritesAndALaterReloadKeepsTheError) {
    write(folder / "Brand.thmx", "x");
    write(folder / ".favorites.json", R"(["Brand.thmx","Gone.potx","Brand.thmx"])");
    AssetLibraryModel model(folder);
    model.reload();
    EXPECT_EQ(model.favorites(), (std::set<std::string>{"Brand.thmx", "Gone.potx"}));
    EXPECT_FALSE(model.error());

    write(folder / ".favorites.json", R"({"Brand.thmx": true})");
    write(folder / "Pitch.potx", "x");
    model.reload();
    EXPECT_EQ(model.items().size(), 2u);  // the listing is replaced all the same
    EXPECT_EQ(model.favorites(), (std::set<std::string>{"Brand.thmx", "Gone.potx"}));
    ASSERT_TRUE(model.error());

    const auto message = *model.error();
    std::filesystem::remove(folder / ".favorites.json");
    model.reload();
    EXPECT_EQ(model.error(), message);
}

using LibraryModelTest = TemporaryFolder;

TEST_F(LibraryModelTest, RestoreReconnectsTheRememberedFolderAndRefreshesAStaleRecord) {
    const QString settingsFile = QString::fromStdString((folder / "settings.conf").string());
    std::filesystem::create_directories(folder / "Themes");
    auto remember = [&](const std::string& value) {
        QSettings(settingsFile, QSettings::IniFormat)
            .setValue(LibraryModel::folderBookmarkKey, QByteArray::fromStdString(value));
    };
    auto remembered = [&] {
        return QSettings(settingsFile, QSettings::IniFormat)
            .value(LibraryModel::folderBookmarkKey)
            .toByteArray()
            .toStdString();
    };

    LibraryModel nothingRemembered(settingsFile);
    nothingRemembered.restore();
    EXPECT_FALSE(nothingRemembered.themesFolder());

    remember((folder / "Gone").string());
    LibraryModel gone(settingsFile);
    gone.restore();
    EXPECT_FALSE(gone.themesFolder());
    EXPECT_EQ(remembered(), (folder / "Gone").string());

    const auto canonical = std::filesystem::canonical(folder / "Themes");
    remember((folder / "Themes" / ".." / "Themes").string());
    LibraryModel stale(settingsFile);
    stale.restore();
    EXPECT_EQ(stale.themesFolder(), canonical);
    EXPECT_EQ(remembered(), canonical.string());
    EXPECT_FALSE(stale.lastError() || stale.infoMessage());
}

TEST(RepairModel, TheSavePanelOffersTheNamesOwnTypeElseAllFour) {
    const struct {
        const char* name;
        std::vector<std::string> types;
    } cases[] = {
        {"Deck (repaired).pptx", {"pptx"}},
        {"Deck (repaired).POTM", {"potm"}},
        {"Deck (repaired).key", {"pptx", "pptm", "potx", "potm"}},
        {"Deck (repaired).", {"pptx", "pptm", "potx", "potm"}},
    };
    for (const auto& [name, types] : cases) EXPECT_EQ(RepairModel::saveFileTypes(name), types) << name;
    EXPECT_STREQ(RepairModel::savePanelMessage, "Tavolin saves the repaired copy here. The original is never changed.");
    EXPECT_EQ(RepairModel().typography(), TypographyDraft{});
}

using StudioModelTest = TemporaryFolder;

// The user reads our sentence only; the JSON library's own text never reaches it.
TEST_F(StudioModelTest, UnreadableDesignsAreToldInOurWords) {
    write(folder / "Theme Designs.json", "{ not json");
    StudioModel model(folder);
    model.load();
    ASSERT_TRUE(model.lastError());
    const std::string& message = *model.lastError();
    EXPECT_TRUE(
        message.starts_with("Your saved brand themes could not be read, so My Themes starts empty. The "
                            "damaged file was kept in the same folder as \u201CTheme Designs (unreadable "))
        << message;
    EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    EXPECT_EQ(message.find("Details"), std::string::npos) << message;
    EXPECT_TRUE(model.designs().empty());
}

}  // namespace
