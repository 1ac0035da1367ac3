// The template collection: its listing, filters and favourites, and the file
// operations that change its folder, run against real files in a private
// folder with packages built in code.
#include <Tavolin/AssetLibraryModel.hpp>

#include "../src/AssetFiles.hpp"
#include "TestEnvironment.hpp"

#include <OOXMLTestSupport/PackageBuilder.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Platform/Files.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Tavolin;
using OOXMLTestSupport::Bytes;
using TavolinTesting::waitUntil;

Bytes potxBytes() {
    PresentationTestSupport::PresentationBuilder deck;
    // The main content type is what marks the package as a template. The import test offers these
    // same bytes as `.dotx` and expects a refusal, so the type has to fit the extension.
    deck.mainContentType = PresentationTestSupport::templateMainType;
    deck.slides.push_back({});
    return deck.build();
}

// The smallest theme package these tests need: content types, a root relationship and an empty
// theme manager part. The part's path appears three times and must agree, with a leading slash in
// `PartName` and without one in the relationship target and the entry name.
Bytes thmxBytes() {
    return OOXMLTestSupport::PackageBuilder()
        .add("[Content_Types].xml",
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Override PartName=\"/theme/theme/themeManager.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.themeManager+xml\"/></Types>")
        .add("_rels/.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
             "Target=\"theme/theme/themeManager.xml\"/></Relationships>")
        .add("theme/theme/themeManager.xml",
             "<a:themeManager xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>")
        .build();
}

// The stream is a temporary and closes at the end of the statement, so the file is complete when
// this returns.
void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    // A file that cannot be opened reads as an empty string. A test that expects some content
    // therefore also proves that the file exists.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Counts the emissions of one signal of a model.
class SignalCount {
public:
    // Emissions are counted from here on, so where a test creates the counter decides which steps
    // it measures.
    SignalCount(AssetLibraryModel* model, void (AssetLibraryModel::*signal)()) {
        QObject::connect(model, signal, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

/// A file of this size that takes no room on disk.
void writeSparse(const fs::path& path, std::uintmax_t size) {
    // `resize_file` needs an existing file, so an empty one is created first and then grown
    // without writing data.
    writeText(path, "");
    fs::resize_file(path, size);
}

/// Sets XDG_DATA_HOME for the scope's lifetime.
class DataHome {
public:
    explicit DataHome(const fs::path& folder) {
        // The old value is copied into a string at once, because the pointer from `getenv` may
        // become invalid when `setenv` runs.
        if (const char* value = std::getenv("XDG_DATA_HOME")) saved_ = value;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        // An unset variable and an empty one are different states, so one that was not set before
        // is removed and not left empty.
        if (saved_)
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    std::optional<std::string> saved_;
};

// Gives each test a collection folder, `assets`, and a separate `picked` folder for the files to
// import. Keeping them apart lets a test compare the whole listing of the collection without its
// source files in the way.
class AssetLibraryTest : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        assets = folder / "Office Assets";
        fs::create_directories(assets);
        picked = folder / "Picked";
        fs::create_directories(picked);
    }

    /// Every name in the collection folder, hidden ones included, sorted.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(assets)) names.insert(entry.path().filename().string());
        return names;
    }

    static std::vector<std::string> fileNames(const std::vector<OfficeAsset>& items) {
        std::vector<std::string> names;
        for (const auto& asset : items) names.push_back(asset.fileName());
        return names;
    }

    static void importAndWait(AssetLibraryModel& model, const std::vector<fs::path>& urls) {
        // The import goes on after this call returns, so results may be checked only once
        // `isWorking` is false again. A failed assertion in here ends this helper and not the test
        // that called it.
        model.importFiles(urls);
        ASSERT_TRUE(waitUntil([&] { return !model.isWorking(); }));
    }

    // Only the path is filled in; size and date keep their defaults. The operations in these tests
    // work with such an asset, so they go by the path.
    OfficeAsset asset(const std::string& name) const { return {.url = assets / name}; }

    fs::path assets;
    fs::path picked;
};

TEST(OfficeAsset, KindAndSymbolFollowTheLowerCasedExtension) {
    const struct {
        const char* name;
        const char* kind;
        const char* symbol;
    } cases[] = {
        {"Pitch.potx", "PowerPoint", "rectangle.on.rectangle"},
        {"Deck.POTM", "PowerPoint", "rectangle.on.rectangle"},
        {"Letter.dotx", "Word", "doc.text"},
        {"Macro.DotM", "Word", "doc.text"},
        {"Budget.xltx", "Excel", "tablecells"},
        {"Sheet.xltm", "Excel", "tablecells"},
        {"Brand.thmx", "Office Theme", "paintpalette"},
        {"potx", "Office Theme", "paintpalette"},
    };
    // The extension is compared without regard to case, as `Deck.POTM` shows. The file called just
    // `potx` has no extension at all and falls back to the theme kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OfficeAsset asset{.url = fs::path("/assets") / c.name};
        EXPECT_EQ(asset.kind(), c.kind);
        EXPECT_EQ(asset.symbol(), c.symbol);
    }
    const OfficeAsset a{.url = "/assets/Pitch.potx", .size = 3};
    // Equal assets must have equal hashes, or a hashed container would not find them. The next
    // line shows that the size takes part in the comparison, not the path alone.
    EXPECT_EQ(std::hash<OfficeAsset>{}(a), std::hash<OfficeAsset>{}(OfficeAsset(a)));
    EXPECT_NE(a, (OfficeAsset{.url = "/assets/Pitch.potx", .size = 4}));
    EXPECT_EQ(OfficeAsset{}.modified, fs::file_time_type::min());
}

TEST_F(AssetLibraryTest, TheDefaultFolderIsInTheDataFolderAndARelativeOneIsNeverUsed) {
    {
        // The variable is set for this block only, so the rest of the test runs with the
        // environment it started with.
        const DataHome data(folder / "data");
        EXPECT_EQ(AssetLibraryModel().folder(), folder / "data" / "Tavolin" / "Office Assets");
    }

    // A home folder given as a relative path leaves no absolute folder to use.
    const fs::path relative = "tavolin-relative-" + std::to_string(::getpid());
    // The process id in the name keeps the path from matching something that already lies in the
    // working directory, which would spoil the check that `reload` creates nothing there.
    AssetLibraryModel model(relative);
    model.reload();
    ASSERT_TRUE(model.error());
    EXPECT_EQ(*model.error(), AssetLibraryError(AssetLibraryError::Kind::folderUnavailable).what());
    EXPECT_FALSE(fs::exists(relative));
    // The same condition is reported in two ways: `reload` stores a message in `error()`, while
    // `saveFavorites` throws.
    EXPECT_THROW(model.saveFavorites(), AssetLibraryError);
}

TEST_F(AssetLibraryTest, ListsNeitherLinksNorFifosNorStagingFilesAndAReadFailureKeepsTheList) {
    writeText(assets / "Brand.thmx", "x");
    writeText(folder / "Outside.potx", "x");
    // The target exists and the link has a valid template extension, so being a link is the only
    // thing that can keep it out of the list.
    fs::create_symlink(folder / "Outside.potx", assets / "Link.potx");
    ASSERT_EQ(::mkfifo((assets / "Pipe.potx").c_str(), 0600), 0);
    writeText(assets / ".import-0B8E2A3C-54A4-4C2B-9E0B-2A4D5A1C9F00.pending", "x");
    AssetLibraryModel model(assets);
    model.reload();
    // Of the four entries in the folder only the regular file with a visible name is listed, and
    // skipping the others is not an error.
    EXPECT_EQ(fileNames(model.items()), std::vector<std::string>{"Brand.thmx"});
    EXPECT_FALSE(model.error());

    // A folder that is a file cannot be created or listed; what was listed stays.
    AssetLibraryModel blocked(folder / "Outside.potx" / "Office Assets");
    blocked.reload();
    EXPECT_TRUE(blocked.error());
    EXPECT_TRUE(blocked.items().empty());
}

TEST_F(AssetLibraryTest, AFavouritesFileThatIsNotAShortListOfNamesIsReportedAndChangesNothing) {
    writeText(assets / ".favorites.json", R"(["Brand.thmx"])");
    AssetLibraryModel model(assets);
    model.reload();
    // This good list is the starting point: every case below must leave exactly these favourites
    // in memory.
    ASSERT_EQ(model.favorites(), std::set<std::string>{"Brand.thmx"});

    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a name that is not text", [](const fs::path& p) { writeText(p, R"(["Brand.thmx", 7])"); }},
        {"not JSON", [](const fs::path& p) { writeText(p, "[\"Brand.thmx\""); }},
        {"a FIFO, which must not block", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"above the size limit", [](const fs::path& p) { writeSparse(p, AssetLibraryModel::favoritesSizeLimit); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = assets / ".favorites.json";
        // The previous case may have left a FIFO or a folder under this name. `mkfifo` and a plain
        // file write would both fail on top of a folder, so the name is cleared first.
        fs::remove_all(file);
        c.make(file);
        // Clears the message of the previous case, so that the one checked below comes from this
        // reload.
        model.setError(std::nullopt);
        model.reload();
        ASSERT_TRUE(model.error());
        EXPECT_TRUE(model.error()->starts_with("The list of favorites could not be read")) << *model.error();
        // One bad entry rejects the whole list: in `["Brand.thmx", 7]` the first name is valid,
        // but nothing is taken over. The size case uses exactly the limit, so a file has to be
        // smaller than that to be read.
        EXPECT_EQ(model.favorites(), std::set<std::string>{"Brand.thmx"});
    }
}

TEST_F(AssetLibraryTest, FiltersByKindFavouriteAndBaseNameIgnoringCaseAndAccents) {
    for (const char* name : {"Quarterly Review.potx", "Café Menu.dotx", "Brand.thmx", "Budget.xltx"})
        writeText(assets / name, "x");
    // `Gone.potx` has a mark but no file. It must not show up in the filtered lists, yet its mark
    // has to survive for the check at the end.
    writeText(assets / ".favorites.json", R"(["Brand.thmx","Budget.xltx","Gone.potx"])");
    AssetLibraryModel model(assets);
    model.reload();

    const struct {
        const char* category;
        bool favoritesOnly;
        const char* query;
        std::vector<std::string> visible;
    } cases[] = {
        {"All", false, "", {"Brand.thmx", "Budget.xltx", "Café Menu.dotx", "Quarterly Review.potx"}},
        {"Office Theme", false, "", {"Brand.thmx"}},
        {"PowerPoint", false, "", {"Quarterly Review.potx"}},
        {"All", false, "review", {"Quarterly Review.potx"}},
        {"All", false, "cafe", {"Café Menu.dotx"}},
        {"All", false, "xltx", {}},  // the extension is not searched
        {"All", false, " Review", {"Quarterly Review.potx"}},
        {"All", true, "", {"Brand.thmx", "Budget.xltx"}},
        {"Excel", true, "bud", {"Budget.xltx"}},
        {"all", false, "", {}},  // the category matches exactly
    };
    // The model keeps its filters from one case to the next, so each case sets all three.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.query);
        model.setCategory(c.category);
        model.setFavoritesOnly(c.favoritesOnly);
        model.setQuery(c.query);
        EXPECT_EQ(fileNames(model.visibleItems()), c.visible);
    }

    // A favourite whose file came back later shows at once.
    writeText(assets / "Gone.potx", "x");
    // The query is still empty from the last case, so only the category and the favourites filter
    // need setting.
    model.setCategory("All");
    model.setFavoritesOnly(true);
    model.reload();
    EXPECT_EQ(fileNames(model.visibleItems()), (std::vector<std::string>{"Brand.thmx", "Budget.xltx", "Gone.potx"}));
}

TEST_F(AssetLibraryTest, SortsNumbersByValueIgnoringCaseOrNewestFirstWithNameForEqualDates) {
    // All dates are taken from one base time. The two decks are both five hours old and so get
    // exactly the same date, which leaves their order to the name.
    const auto base = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        int ageInHours;
    } files[] = {{"Deck 10.potx", 5}, {"Banana.dotx", 1}, {"Deck 2.potx", 5}, {"apple.dotx", 3}};
    for (const auto& file : files) {
        writeText(assets / file.name, "x");
        fs::last_write_time(assets / file.name, base - std::chrono::hours(file.ageInHours));
    }
    AssetLibraryModel model(assets);
    model.reload();
    // A plain comparison of characters would put `Banana` before `apple` and `Deck 10` before
    // `Deck 2`. The expected order has both the other way round.
    EXPECT_EQ(fileNames(model.visibleItems()),
              (std::vector<std::string>{"apple.dotx", "Banana.dotx", "Deck 2.potx", "Deck 10.potx"}));
    // The ages are 1, 3, 5 and 5 hours, so `Banana` leads and `apple` follows. The decks tie and
    // fall back to the name order, 2 before 10.
    model.setNewestFirst(true);
    EXPECT_EQ(fileNames(model.visibleItems()),
              (std::vector<std::string>{"Banana.dotx", "apple.dotx", "Deck 2.potx", "Deck 10.potx"}));
}

TEST_F(AssetLibraryTest, SettersNotifyOnlyOnChangeAndFavouritesReachTheListOnlyWhileShown) {
    writeText(assets / "Pitch.potx", "x");
    AssetLibraryModel model(assets);
    SignalCount visible(&model, &AssetLibraryModel::visibleItemsChanged);
    SignalCount query(&model, &AssetLibraryModel::queryChanged);
    // The first call emits both signals. Repeating the query changes nothing, and neither does the
    // category, because "All" is already its initial value, so both counts stay at 1.
    model.setQuery("p");
    model.setQuery("p");
    model.setCategory("All");
    EXPECT_EQ(query.count(), 1);
    EXPECT_EQ(visible.count(), 1);

    model.reload();
    EXPECT_EQ(visible.count(), 2);
    model.reload();  // nothing changed on disk
    EXPECT_EQ(visible.count(), 2);

    SignalCount favorites(&model, &AssetLibraryModel::favoritesChanged);
    model.toggleFavorite(asset("Pitch.potx"));
    EXPECT_EQ(favorites.count(), 1);
    // While all items are shown a mark does not alter the list, so toggling one announces the
    // favourites only.
    EXPECT_EQ(visible.count(), 2);
    model.setFavoritesOnly(true);
    model.toggleFavorite(asset("Pitch.potx"));
    // From 2, switching the favourites filter on makes 3, and toggling the mark while that filter
    // is active makes 4.
    EXPECT_EQ(visible.count(), 4);
}

TEST(AssetFiles, ReadsOnlyRegularFilesBelowTheLimitWithoutWaitingOnAFifo) {
    const auto folder = TavolinTesting::makeTemporaryFolder("tavolin-assetfiles");
    writeText(folder / "ten", "0123456789");
    fs::create_directory(folder / "folder");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A blocking
    // open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::uint64_t limit;
        int error;  // 0: read
    } cases[] = {
        {"ten", 11, 0}, {"ten", 10, EFBIG}, {"ten", 1, EFBIG}, {"folder", 100, EISDIR}, {"fifo", 100, EINVAL},
    };
    // The limit is exclusive: the ten-byte file is read below 11 but refused with `EFBIG` below
    // 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " below " + std::to_string(c.limit));
        try {
            EXPECT_EQ(AssetFiles::readRegularFile(folder / c.name, c.limit).size(), 10u);
            // Reached only when the read succeeded, so a case that expects an error fails here. A
            // case that expects success but throws fails in the handler, where its 0 is compared
            // with the real code.
            EXPECT_EQ(c.error, 0);
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), c.error);
        }
    }
    // This is a plain test without the folder fixture, so it removes its folder itself.
    fs::remove_all(folder);
}

TEST(AssetFiles, ControlCharactersAndLineSeparatorsAreFoundAndShownAsReplacements) {
    const struct {
        std::string name;
        bool control;
        std::string printable;
    } cases[] = {
        {"Plain Café.potx", false, "Plain Café.potx"},          {"Tab\there.potx", true, "Tab\uFFFDhere.potx"},
        {std::string("Nul\0.potx", 9), true, "Nul\uFFFD.potx"}, {"Del\x7F.potx", true, "Del\uFFFD.potx"},
        {"Next\u0085Line.potx", true, "Next\uFFFDLine.potx"},   {"Line\u2028Sep.potx", true, "Line\uFFFDSep.potx"},
        {"Para\u2029Sep.potx", true, "Para\uFFFDSep.potx"},     {"No\u00A0Break.potx", false, "No\u00A0Break.potx"},
    };
    // Each character is replaced once, whatever its length: U+2028 takes three bytes in UTF-8 and
    // becomes a single U+FFFD. The no-break space is not treated as a control character and stays.
    // The name with the null character is built with an explicit length of 9, since a C string
    // would end at `Nul`.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printable);
        EXPECT_EQ(AssetFiles::hasControlCharacters(c.name), c.control);
        EXPECT_EQ(AssetFiles::printableFileName(c.name), c.printable);
    }
}

TEST_F(AssetLibraryTest, NewNamesCountUpFromTwoPastEveryTakenName) {
    writeText(assets / "Pitch.potx", "x");
    writeText(assets / "Pitch 2.potx", "x");
    fs::create_symlink(folder / "nowhere", assets / "Pitch 3.potx");  // a dangling link still takes its name
    AssetLibraryModel model(assets);
    // `Pitch`, `Pitch 2` and `Pitch 3` are taken, so 4 is next. `fs::exists` follows links and
    // reports a dangling one as absent, so the link itself has to be looked at. A free name, such
    // as `Deck`, gets no number.
    EXPECT_EQ(model.uniqueDestination("Pitch", "potx"), assets / "Pitch 4.potx");
    EXPECT_EQ(model.uniqueDestination("Deck", "potx"), assets / "Deck.potx");
}

TEST_F(AssetLibraryTest, ImportTakesValidTemplatesAndThemesAndNamesEveryRefusedFile) {
    writeText(assets / "Pitch.potx", "old");
    writeText(assets / "Pitch 2.potx", "old");
    writeBytes(picked / "Pitch.potx", potxBytes());
    writeBytes(picked / "Deck.POTX", potxBytes());
    writeBytes(picked / "Brand.thmx", thmxBytes());
    writeSparse(picked / "Huge.potx", 300'000'000);
    // 256 MB is 256 × 1024 × 1024 = 268,435,456 bytes. A file of exactly that size is refused, so
    // it has to be smaller.
    writeSparse(picked / "Limit.potx", 268'435'456);
    writeText(picked / "Notes.potx", "just text");
    // The package itself is valid, but it is a presentation template under a Word extension.
    writeBytes(picked / "Wrong.dotx", potxBytes());
    ASSERT_EQ(::mkfifo((picked / "Pipe.potx").c_str(), 0600), 0);
    // This folder is passed to the import with a trailing slash, which makes `filename()` of the
    // path empty. The message must still name it as `Set.potx`.
    fs::create_directory(picked / "Set.potx");
    writeBytes(picked / ".Hidden.potx", potxBytes());
    // The message puts one name on each line, so a line break inside a name has to be replaced or
    // it would look like two files.
    writeBytes(picked / "Line\nBreak.potx", potxBytes());

    AssetLibraryModel model(assets);
    model.reload();
    SignalCount working(&model, &AssetLibraryModel::isWorkingChanged);
    importAndWait(model, {picked / "Pitch.potx", picked / "Huge.potx", picked / "Deck.POTX", picked / "Notes.potx",
                          picked / "Limit.potx", picked / "Brand.thmx", picked / "Pipe.potx", picked / "Set.potx/",
                          picked / "Wrong.dotx", picked / ".Hidden.potx", picked / "Line\nBreak.potx"});
    // One change to working and one back for the whole batch of eleven files, not a pair for each
    // file.
    EXPECT_EQ(working.count(), 2);

    // The first two `Pitch` names are taken, so the new file becomes number 3. `Deck.POTX` arrives
    // with its extension in lower case.
    EXPECT_EQ(listing(), (std::set<std::string>{"Pitch.potx", "Pitch 2.potx", "Pitch 3.potx", "Deck.potx",
                                                "Brand.thmx"}));  // no staging file left
    EXPECT_EQ(readText(assets / "Pitch 3.potx"), readText(picked / "Pitch.potx"));
    EXPECT_EQ(readText(assets / "Pitch.potx"), "old");
    EXPECT_EQ(model.items().size(), 5u);  // the batch ends with a reload
    // The refused files are listed in the order they were given, and they do not keep the valid
    // ones between them from being imported.
    EXPECT_EQ(model.error(), std::string("Some files could not be imported. Use valid Office templates or themes "
                                         "smaller than 256 MB.\n\nHuge.potx\nNotes.potx\nLimit.potx\nPipe.potx\n"
                                         "Set.potx\nWrong.dotx\n.Hidden.potx\nLine\uFFFDBreak.potx"));
}

TEST_F(AssetLibraryTest, ImportOfTwoSameNamedFilesInOneBatchKeepsBoth) {
    fs::create_directories(picked / "a");
    fs::create_directories(picked / "b");
    writeBytes(picked / "a" / "Pitch.potx", potxBytes());
    writeBytes(picked / "b" / "Pitch.potx", potxBytes());
    AssetLibraryModel model(assets);
    // The names clash with each other and not with anything in the folder at the start, so the
    // second file has to see the name the first one took.
    importAndWait(model, {picked / "a" / "Pitch.potx", picked / "b" / "Pitch.potx"});
    EXPECT_EQ(listing(), (std::set<std::string>{"Pitch.potx", "Pitch 2.potx"}));
    EXPECT_FALSE(model.error());
}

TEST_F(AssetLibraryTest, AnImportNeverReplacesAFileThatAppearsWhileItCopies) {
    auto services = AssetLibraryServices::system();
    // The validation step runs in the middle of an import, so creating the file from inside it
    // makes the clash happen on every run, without relying on timing. It does not throw, which
    // means the import is accepted up to that point.
    services.validate = [this](const std::vector<std::uint8_t>&, const std::string& extension) {
        EXPECT_EQ(extension, "POTX");  // the validator takes the extension as it stands
        writeText(assets / "Deck.potx", "arrived meanwhile");
    };
    writeBytes(picked / "Deck.POTX", potxBytes());
    AssetLibraryModel model(assets, services);
    importAndWait(model, {picked / "Deck.POTX"});
    EXPECT_EQ(readText(assets / "Deck.potx"), "arrived meanwhile");
    // The refused import leaves no staging file and is not stored under another name either.
    EXPECT_EQ(listing(), std::set<std::string>{"Deck.potx"});
    ASSERT_TRUE(model.error());
    // The message gives the name of the picked file, with its own upper-case extension, and not
    // the name it would have had in the collection.
    EXPECT_TRUE(model.error()->ends_with("\n\nDeck.POTX"));
}

TEST_F(AssetLibraryTest, AnImportRequestedWhileOneRunsIsRefusedWithAMessage) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto services = AssetLibraryServices::system();
    // Holds the first import inside its validation until the promise is fulfilled, so the second
    // request is certain to meet a running one.
    services.validate = [released](const std::vector<std::uint8_t>&, const std::string&) { released.wait(); };
    writeBytes(picked / "First.potx", potxBytes());
    writeBytes(picked / "Second.potx", potxBytes());
    AssetLibraryModel model(assets, services);

    model.importFiles({picked / "First.potx"});
    EXPECT_TRUE(model.isWorking());
    model.importFiles({picked / "Second.potx"});
    // The refusal is reported during the call itself, while the first import is still held and
    // goes on working.
    EXPECT_EQ(model.error(), AssetLibraryModel::importBusyMessage);
    EXPECT_TRUE(model.isWorking());
    // Without this the validator would wait for ever and the import could not finish.
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return !model.isWorking(); }));
    // The refused request is not queued: the second file does not arrive later.
    EXPECT_EQ(listing(), std::set<std::string>{"First.potx"});
}

TEST_F(AssetLibraryTest, RenameTrimsTheNameKeepsTheExtensionAndRefusesBadNames) {
    const std::string badName = AssetLibraryModel::badNameMessage;
    const std::string controlName = AssetLibraryModel::controlCharacterNameMessage;
    const struct {
        const char* from;
        std::string to;
        std::optional<std::string> error;
        const char* result;  // the file's name afterwards
    } cases[] = {
        {"Pitch.potx", " \tBudget\n", std::nullopt, "Budget.potx"},
        {"Pitch.potx", "Board.potx", std::nullopt, "Board.potx.potx"},
        {"Deck.POTX", "Deck", std::nullopt, "Deck.potx"},
        {"Pitch.potx", "\u00A0Budget\u2028", std::nullopt, "Budget.potx"},
        {"Pitch.potx", "Pitch", std::nullopt, "Pitch.potx"},
        {"Pitch.potx", "a/b", badName, "Pitch.potx"},
        {"Pitch.potx", "a:b", badName, "Pitch.potx"},
        {"Pitch.potx", ".x", badName, "Pitch.potx"},
        {"Pitch.potx", "..", badName, "Pitch.potx"},
        {"Pitch.potx", " \n ", badName, "Pitch.potx"},
        {"Pitch.potx", "Two\nLines", controlName, "Pitch.potx"},
        {"Pitch.potx", std::string("Nul\0Byte", 8), controlName, "Pitch.potx"},
        {"Pitch.potx", "Taken", "\"Pitch.potx\" could not be renamed: a file of that name is already there.",
         "Pitch.potx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // Every case starts from a new folder, because a successful rename changes the files that
        // the next case relies on.
        fs::remove_all(assets);
        fs::create_directories(assets);
        writeText(assets / c.from, "content");
        writeText(assets / "Taken.potx", "taken");
        AssetLibraryModel model(assets);
        model.reload();
        SignalCount items(&model, &AssetLibraryModel::itemsChanged);
        // The text is a base name, so the file's extension is always added in lower case:
        // "Board.potx" becomes `Board.potx.potx`. White space at the ends is trimmed first,
        // including U+00A0 and U+2028, and only a line break that remains inside the name is
        // refused as a control character.
        model.rename(asset(c.from), c.to);
        EXPECT_EQ(model.error(), c.error);
        // A refused rename expects the old name here, so this also proves that the content was not
        // moved or lost.
        EXPECT_EQ(readText(assets / c.result), "content");
        EXPECT_EQ(readText(assets / "Taken.potx"), "taken");
        // The renamed file and `Taken.potx` are all there may be; a leftover under the old name
        // would make three.
        EXPECT_EQ(listing().size(), 2u);
        EXPECT_EQ(items.count(), std::string(c.result) == c.from ? 0 : 1);  // reloaded after a move only
    }
}

TEST_F(AssetLibraryTest, RenamingAFavouriteMovesItsMarkAndOnlyThenRewritesTheFavourites) {
    writeText(assets / "Pitch.potx", "x");
    writeText(assets / "Brand.thmx", "x");
    writeText(assets / ".favorites.json", R"(["Pitch.potx"])");
    AssetLibraryModel model(assets);
    model.reload();

    // This file has no mark, so the favourites file has to read the same afterwards.
    model.rename(asset("Brand.thmx"), "Colours");
    EXPECT_EQ(readText(assets / ".favorites.json"), R"(["Pitch.potx"])");
    model.rename(asset("Pitch.potx"), "Sales Pitch");
    // The mark follows the file to its new name, extension included; the old name must not stay
    // behind as a second entry.
    EXPECT_EQ(model.favorites(), std::set<std::string>{"Sales Pitch.potx"});
    EXPECT_EQ(readText(assets / ".favorites.json"), R"(["Sales Pitch.potx"])");
    EXPECT_EQ(fileNames(model.items()).size(), 2u);
    EXPECT_FALSE(model.error());
}

TEST_F(AssetLibraryTest, DuplicatesCountUpAndAreNotFavourites) {
    writeText(assets / "Pitch.potx", "pitch");
    writeText(assets / ".favorites.json", R"(["Pitch.potx"])");
    AssetLibraryModel model(assets);
    model.reload();
    model.duplicate(asset("Pitch.potx"));
    // No reload has happened since the first copy, yet this one becomes `Pitch 3`, so the number
    // is found on disk and not in the model's list.
    model.duplicate(asset("Pitch.potx"));
    // The number is added to the whole base name and an existing number is not counted up, so the
    // copy of `Pitch 2` is `Pitch 2 2`.
    model.duplicate(asset("Pitch 2.potx"));
    model.reload();
    EXPECT_EQ(listing(), (std::set<std::string>{".favorites.json", "Pitch.potx", "Pitch 2.potx", "Pitch 3.potx",
                                                "Pitch 2 2.potx"}));
    EXPECT_EQ(readText(assets / "Pitch 2 2.potx"), "pitch");
    EXPECT_EQ(model.favorites(), std::set<std::string>{"Pitch.potx"});

    fs::remove(assets / "Pitch.potx");
    // The model may still list the file, but the operation meets the disk as it is and throws.
    EXPECT_THROW(model.duplicate(asset("Pitch.potx")), AssetLibraryError);
}

TEST_F(AssetLibraryTest, TogglingTwiceRestoresTheFavouritesAndWritesTheFileBothTimes) {
    writeText(assets / "Pitch.potx", "x");
    AssetLibraryModel model(assets);
    model.reload();
    model.toggleFavorite(asset("Pitch.potx"));
    EXPECT_EQ(readText(assets / ".favorites.json"), R"(["Pitch.potx"])");
    model.toggleFavorite(asset("Pitch.potx"));
    // With no marks left the file is kept and holds an empty list; it is not deleted.
    EXPECT_EQ(readText(assets / ".favorites.json"), "[]");
    EXPECT_TRUE(model.favorites().empty());

    // A name the favourites file cannot hold is refused before it could block every later save.
    writeText(assets / "Bad\xFF.potx", "x");
    // The byte FF cannot occur in UTF-8, and JSON text has to be valid UTF-8, so this name could
    // not be written to the file.
    EXPECT_THROW(model.toggleFavorite(asset("Bad\xFF.potx")), AssetLibraryError);
    EXPECT_TRUE(model.favorites().empty());
    // Two more toggles show that saving still works after the refusal, and they leave no favourite
    // set for the next step.
    model.toggleFavorite(asset("Pitch.potx"));
    model.toggleFavorite(asset("Pitch.potx"));

    // A favourites file that cannot be replaced fails the toggle; the mark stays changed in memory.
    fs::remove(assets / ".favorites.json");
    // A folder under the file's name makes the save fail in a repeatable way, whatever the rights
    // of the user running the test.
    fs::create_directory(assets / ".favorites.json");
    try {
        model.toggleFavorite(asset("Pitch.potx"));
        ADD_FAILURE() << "the save did not fail";
    } catch (const AssetLibraryError& error) {
        EXPECT_EQ(error.kind(), AssetLibraryError::Kind::favoritesNotSaved);
    }
    EXPECT_EQ(model.favorites(), std::set<std::string>{"Pitch.potx"});
}

TEST_F(AssetLibraryTest, MovingToTheTrashDropsTheMarkAndAlwaysRewritesTheFavourites) {
    // Sends the Trash into the test's own folder. It sits in an optional so that the environment
    // can be restored halfway through the test.
    std::optional<DataHome> data(std::in_place, folder / "data");
    writeText(assets / "Pitch.potx", "pitch");
    writeText(assets / "Brand.thmx", "brand");
    writeText(assets / ".favorites.json", R"(["Pitch.potx","Brand.thmx"])");
    AssetLibraryModel model(assets);
    model.reload();
    model.moveToTrash(asset("Pitch.potx"));
    EXPECT_EQ(readText(folder / "data" / "Trash" / "files" / "Pitch.potx"), "pitch");
    EXPECT_EQ(readText(assets / ".favorites.json"), R"(["Brand.thmx"])");

    writeText(assets / "Other.potx", "other");
    // The space after the bracket is deliberate: the list is the same but the bytes are not.
    // `Other.potx` has no mark, so only a rewrite of the file can make that space disappear.
    writeText(assets / ".favorites.json", R"(["Brand.thmx"] )");
    model.moveToTrash(asset("Other.potx"));
    EXPECT_EQ(readText(assets / ".favorites.json"), R"(["Brand.thmx"])");
    data.reset();

    auto services = AssetLibraryServices::system();
    // Replaces the real Trash with one that fails each time, as a move between two file systems
    // would.
    services.moveToTrash = [](const fs::path& path) {
        throw std::system_error(EXDEV, std::generic_category(), path.string());
    };
    AssetLibraryModel failing(assets, services);
    failing.reload();
    try {
        failing.moveToTrash(asset("Brand.thmx"));
        ADD_FAILURE() << "the Trash did not fail";
    } catch (const AssetLibraryError& error) {
        EXPECT_EQ(error.kind(), AssetLibraryError::Kind::notMovedToTrash);
        EXPECT_EQ(std::string(error.what()), "\"Brand.thmx\" could not be moved to the Trash.");
    }
    // After the failure both the mark and the file are still there, so the mark must not be given
    // up before the move has succeeded.
    EXPECT_EQ(failing.favorites(), std::set<std::string>{"Brand.thmx"});
    EXPECT_EQ(readText(assets / "Brand.thmx"), "brand");
}

TEST_F(AssetLibraryTest, OperationsRefuseFilesOutsideTheCollection) {
    writeText(folder / "Outside.potx", "outside");
    writeText(assets / ".favorites.json", "[]");
    AssetLibraryModel model(assets);
    // The panel offers a usable destination, so if nothing is exported it is the refusal that
    // stopped it and not a cancelled dialog.
    model.setExportPanel([&](const ExportRequest&) { return std::optional(folder / "Exported.potx"); });
    // Four ways to miss the collection: a file beside it, a path that begins inside it but leaves
    // through `..`, the favourites file, which lies inside but is no asset, and a relative path.
    const OfficeAsset strangers[] = {{.url = folder / "Outside.potx"},
                                     {.url = assets / ".." / "Outside.potx"},
                                     {.url = assets / ".favorites.json"},
                                     {.url = "Outside.potx"}};
    for (const auto& stranger : strangers) {
        SCOPED_TRACE(stranger.url.string());
        // Three operations throw, while `rename` and `exportCopy` report through `error()`. The
        // message is cleared before each of those two, so an earlier one cannot satisfy the check.
        EXPECT_THROW(model.duplicate(stranger), AssetLibraryError);
        EXPECT_THROW(model.toggleFavorite(stranger), AssetLibraryError);
        EXPECT_THROW(model.moveToTrash(stranger), AssetLibraryError);
        model.setError(std::nullopt);
        model.rename(stranger, "Renamed");
        EXPECT_TRUE(model.error());
        model.setError(std::nullopt);
        model.exportCopy(stranger);
        EXPECT_TRUE(model.error());
    }
    EXPECT_EQ(readText(folder / "Outside.potx"), "outside");
    EXPECT_EQ(readText(assets / ".favorites.json"), "[]");
    EXPECT_FALSE(fs::exists(folder / "Exported.potx"));
    EXPECT_EQ(listing(), std::set<std::string>{".favorites.json"});
}

TEST_F(AssetLibraryTest, ExportWritesACopyWhereTheUserChoseAndNeverOntoTheAssetItself) {
    writeText(assets / "Deck.POTX", "deck");
    fs::create_symlink(assets / "Deck.POTX", folder / "Link.potx");
    std::optional<fs::path> choice;
    std::vector<ExportRequest> requests;
    AssetLibraryModel model(assets);
    model.exportCopy(asset("Deck.POTX"));  // no panel installed: nothing happens
    model.setExportPanel([&](const ExportRequest& request) {
        requests.push_back(request);
        return choice;
    });

    model.exportCopy(asset("Deck.POTX"));  // cancelled
    // Only the second call is counted, because the panel was not installed for the first.
    ASSERT_EQ(requests.size(), 1u);
    // The suggested name keeps the spelling of the file, while the extension is passed in lower
    // case.
    EXPECT_EQ(requests[0].fileName, "Deck.POTX");
    EXPECT_EQ(requests[0].extension, "potx");
    EXPECT_EQ(requests[0].kind, "PowerPoint");

    // Three spellings of the same file: its own path, a link to it and a path with `.` in it.
    // Comparing path texts would catch only the first, and writing to any of them would overwrite
    // the asset.
    for (const auto& self : {assets / "Deck.POTX", folder / "Link.potx", assets / "." / "Deck.POTX"}) {
        choice = self;
        model.exportCopy(asset("Deck.POTX"));
    }
    EXPECT_EQ(readText(assets / "Deck.POTX"), "deck");

    writeText(folder / "Copy.potx", "older");
    // An existing file that is not the asset is replaced by the copy.
    choice = folder / "Copy.potx";
    model.exportCopy(asset("Deck.POTX"));
    // The copy may be finished after the call returns, so the content is polled. A missing or
    // half-written file simply does not match yet.
    EXPECT_TRUE(waitUntil([&] { return readText(folder / "Copy.potx") == "deck"; }));

    choice = folder / "Missing" / "Copy.potx";
    model.exportCopy(asset("Deck.POTX"));
    ASSERT_TRUE(waitUntil([&] { return model.error().has_value(); }));
    EXPECT_EQ(*model.error(), "\"Deck.POTX\" could not be exported: it is no longer there.");
    EXPECT_FALSE(model.isWorking());
}

// The whole round as the app and its pages run it: the default folder in the
// data folder, listed at start-up, then each operation followed by the reload
// the page does, with the favourites file checked after each.
TEST_F(AssetLibraryTest, TheCollectionRoundInTheDefaultFolder) {
    // Has to come before the model, because the default constructor takes its folder from this
    // variable.
    const DataHome data(folder / "data");
    writeBytes(picked / "Pitch.potx", potxBytes());
    writeBytes(picked / "Brand.thmx", thmxBytes());
    writeSparse(picked / "Large.potx", 300'000'000);
    writeText(picked / "Readme.potx", "not a package");
    AssetLibraryModel model;
    const fs::path home = folder / "data" / "Tavolin" / "Office Assets";
    model.reload();
    // The folder did not exist before; the first reload creates it.
    ASSERT_TRUE(fs::is_directory(home));

    importAndWait(model, {picked / "Pitch.potx", picked / "Large.potx", picked / "Readme.potx", picked / "Brand.thmx"});
    EXPECT_EQ(fileNames(model.visibleItems()), (std::vector<std::string>{"Brand.thmx", "Pitch.potx"}));
    ASSERT_TRUE(model.error());
    EXPECT_TRUE(model.error()->ends_with(" smaller than 256 MB.\n\nLarge.potx\nReadme.potx"));
    // Cleared here so that the check at the end covers every operation that follows the import.
    model.setError(std::nullopt);

    // Reads the file anew on each call, so every check sees what was really saved and not the
    // model's memory.
    const auto favorites = [&] { return readText(home / ".favorites.json"); };
    const auto named = [&](const std::string& name) { return OfficeAsset{.url = home / name}; };
    model.toggleFavorite(named("Pitch.potx"));
    model.reload();
    EXPECT_EQ(favorites(), R"(["Pitch.potx"])");
    model.rename(named("Pitch.potx"), "Sales");
    EXPECT_EQ(favorites(), R"(["Sales.potx"])");
    model.duplicate(named("Sales.potx"));
    model.reload();
    EXPECT_EQ(favorites(), R"(["Sales.potx"])");
    model.moveToTrash(named("Sales.potx"));
    model.reload();
    EXPECT_EQ(favorites(), "[]");
    // The copy of a favourite carries no mark, so after the original went to the Trash the
    // favourites are empty while `Sales 2.potx` is still listed.
    EXPECT_EQ(fileNames(model.visibleItems()), (std::vector<std::string>{"Brand.thmx", "Sales 2.potx"}));
    EXPECT_TRUE(fs::exists(folder / "data" / "Trash" / "files" / "Sales.potx"));
    EXPECT_FALSE(model.error());
}

}  // namespace
