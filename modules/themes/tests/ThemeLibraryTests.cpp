#include "ThemeLibraryFixture.hpp"
#include "ThemeSamples.hpp"

#include <Themes/SchemeFileCodec.hpp>

#include <sys/stat.h>

namespace {

using namespace ThemeLibraryTesting;
using namespace Themes;

ThemeColorScheme brandColors() {
    return ThemeSamples::officeColors();
}

ThemeColorScheme otherColors() {
    return ThemeSamples::colorScheme("other", "Other", ThemeColor::rgb(ThemeSamples::hex("101010")),
                                     ThemeColor::rgb(ThemeSamples::hex("F0F0F0")));
}

ThemeFontScheme fonts(std::string name, const char* majorLatin, const char* minorLatin) {
    ThemeFontScheme scheme{ThemeID("f"), std::move(name), {}, {}};
    if (majorLatin != nullptr) scheme.major.latin = FontName(majorLatin);
    if (minorLatin != nullptr) scheme.minor.latin = FontName(minorLatin);
    return scheme;
}

std::string colorFileText(const ThemeColorScheme& scheme) {
    return text(SchemeFileCodec::serializeColorScheme(scheme));
}

std::string fontFileText(const ThemeFontScheme& scheme) {
    return text(SchemeFileCodec::serializeFontScheme(scheme.name, scheme.major, scheme.minor));
}

template <class Scheme>
std::vector<std::string> displayNames(const LibraryListing<Scheme>& listing) {
    std::vector<std::string> names;
    for (const auto& stored : listing.schemes) names.push_back(stored.displayName);
    return names;
}

/// The platform's file system with chosen steps failing, or with existence
/// checks that miss everything, as when another program races the library.
class FaultyFileSystem : public PlatformFileSystem {
public:
    enum class Step {
        createFolders,
        readFile,
        writeNewFile,
        replaceFile,
        moveNoReplace,
        copyNoReplace,
        remove,
        moveToTrash
    };

    std::set<Step> failing;
    /// Items in these folders seem absent to existence checks.
    std::set<fs::path> blindFolders;

    bool exists(const fs::path& path) override {
        return !blindFolders.contains(path.parent_path()) && PlatformFileSystem::exists(path);
    }
    void createFolders(const fs::path& folder) override {
        failIf(Step::createFolders);
        PlatformFileSystem::createFolders(folder);
    }
    std::vector<std::uint8_t> readFile(const fs::path& path) override {
        failIf(Step::readFile);
        return PlatformFileSystem::readFile(path);
    }
    // Fails after writing, as a full disk found by fsync would.
    void writeNewFile(const fs::path& path, std::span<const std::uint8_t> bytes) override {
        PlatformFileSystem::writeNewFile(path, bytes);
        failIf(Step::writeNewFile);
    }
    void replaceFile(const fs::path& replacement, const fs::path& target) override {
        failIf(Step::replaceFile);
        PlatformFileSystem::replaceFile(replacement, target);
    }
    void moveNoReplace(const fs::path& from, const fs::path& to) override {
        failIf(Step::moveNoReplace);
        PlatformFileSystem::moveNoReplace(from, to);
    }
    void copyNoReplace(const fs::path& from, const fs::path& to) override {
        failIf(Step::copyNoReplace);
        PlatformFileSystem::copyNoReplace(from, to);
    }
    void remove(const fs::path& path) override {
        failIf(Step::remove);
        PlatformFileSystem::remove(path);
    }
    void moveToTrash(const fs::path& path) override {
        failIf(Step::moveToTrash);
        PlatformFileSystem::moveToTrash(path);
    }

private:
    void failIf(Step step) const {
        if (failing.contains(step)) throw std::system_error(ENOSPC, std::generic_category(), "injected");
    }
};

const std::string noSpace = std::make_error_code(std::errc::no_space_on_device).message();

class ThemeLibraryTest : public ScratchHome {
protected:
    ThemeLibrary library(ThemeLibrary::Configuration configuration) {
        return ThemeLibrary(std::move(configuration), faulty, [] { return fixedMoment(); });
    }
    ThemeLibrary library() { return library(configuration()); }

    std::shared_ptr<FaultyFileSystem> faulty = std::make_shared<FaultyFileSystem>();
};

// The path a user takes through the library, in the app's own setting:
// backups in the data folder and deletion through the Trash.
TEST_F(ThemeLibraryTest, Scenario) {
    ThemeLibrary store(ThemeLibrary::Configuration{themes, ThemeLibrary::defaultBackupFolder(), true}, nullptr,
                       [] { return fixedMoment(); });
    const fs::path backupFolder = root / "home/.local/share/Tavolin/Theme Library Backups";
    const fs::path trash = root / "home/.local/share/Trash";

    const fs::path brand = store.saveColorScheme(brandColors(), "Brand");
    EXPECT_EQ(brand, colorsFolder() / "Brand.xml");
    EXPECT_EQ(contents(brand), colorFileText(brandColors()));
    expectError([&] { store.saveColorScheme(otherColors(), "Brand"); }, Kind::writeFailed, "\"Brand\" already exists");
    EXPECT_EQ(contents(brand), colorFileText(brandColors()));

    // Two updates within one second: the second backup gets " (2)".
    const auto firstBackup = store.updateColorScheme(brand, otherColors());
    const auto secondBackup = store.updateColorScheme(brand, brandColors());
    EXPECT_EQ(firstBackup, backupFolder / "Brand 2024-05-01T12-34-56Z.xml");
    EXPECT_EQ(secondBackup, backupFolder / "Brand 2024-05-01T12-34-56Z (2).xml");
    EXPECT_EQ(contents(*firstBackup), colorFileText(brandColors()));
    EXPECT_EQ(contents(*secondBackup), colorFileText(otherColors()));

    EXPECT_EQ(store.duplicate(brand), colorsFolder() / "Brand copy.xml");
    EXPECT_EQ(store.duplicate(brand), colorsFolder() / "Brand copy 2.xml");
    EXPECT_EQ(store.duplicate(brand), colorsFolder() / "Brand copy 3.xml");

    EXPECT_EQ(store.rename(brand, "Brand"), brand);
    const fs::path renamed = store.rename(colorsFolder() / "Brand copy 3.xml", "Scheme 10");
    EXPECT_EQ(renamed, colorsFolder() / "Scheme 10.xml");
    expectError([&] { store.rename(renamed, "Brand"); }, Kind::writeFailed, "\"Brand\" already exists");

    const fs::path doomed = colorsFolder() / "Brand copy 2.xml";
    const auto deleteBackup = store.deleteScheme(doomed);
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_EQ(contents(trash / "files/Brand copy 2.xml"), colorFileText(brandColors()));
    EXPECT_TRUE(fs::exists(trash / "info/Brand copy 2.xml.trashinfo"));
    EXPECT_EQ(deleteBackup, backupFolder / "Brand copy 2 2024-05-01T12-34-56Z.xml");

    store.restore(*deleteBackup, doomed);
    EXPECT_EQ(contents(doomed), colorFileText(brandColors()));
    // Restoring over a file keeps a copy of what it replaces.
    store.restore(*secondBackup, brand);
    EXPECT_EQ(contents(brand), colorFileText(otherColors()));
    EXPECT_EQ(contents(backupFolder / "Brand 2024-05-01T12-34-56Z (3).xml"), colorFileText(brandColors()));

    const fs::path outside = root / "Downloads/Palette.xml";
    const std::string paletteText = contents(brand) + "<!-- kept as is -->\n";
    write(outside, paletteText);
    const fs::path imported = store.importScheme(outside, ThemeLibrary::SchemeKind::colors);
    EXPECT_EQ(imported, colorsFolder() / "Palette.xml");
    EXPECT_EQ(contents(imported), paletteText);

    store.saveColorScheme(otherColors(), "scheme 2");
    write(colorsFolder() / "broken.xml", "<a:clrScheme");
    const LibraryListing<ThemeColorScheme> listing = store.colorSchemes();
    EXPECT_EQ(displayNames(listing),
              (std::vector<std::string>{"Brand", "Brand copy", "Brand copy 2", "Palette", "scheme 2", "Scheme 10"}));
    ASSERT_EQ(listing.unreadable.size(), 1U);
    EXPECT_EQ(listing.unreadable[0].fileURL, colorsFolder() / "broken.xml");
    EXPECT_EQ(listing.schemes[0].value.name(), "Other");
    EXPECT_EQ(listing.schemes[0].value.id(), ThemeID(brand.string()));
    EXPECT_TRUE(listing.schemes[0].modifiedAt.has_value());
}

TEST_F(ThemeLibraryTest, ListingOfMissingAndUnlistableFolders) {
    ThemeLibrary store = library();
    EXPECT_EQ(store.fontSchemes(), LibraryListing<ThemeFontScheme>{});
    EXPECT_FALSE(fs::exists(fontsFolder()));

    write(fontsFolder(), "not a folder");
    expectError([&] { store.fontSchemes(); }, Kind::themeFolderUnavailable, "");
}

TEST_F(ThemeLibraryTest, ListingPicksXMLFilesAndSetsBadOnesApart) {
    const ThemeFontScheme calibri = fonts("Calibri Set", "Calibri Light", "Calibri");
    const std::string unnamed = fontFileText(fonts("", "Arial", "Arial"));
    write(fontsFolder() / "a.XML", fontFileText(calibri));
    write(fontsFolder() / "b.Xml", fontFileText(calibri));
    write(fontsFolder() / "Scheme 10.xml", fontFileText(calibri));
    write(fontsFolder() / "scheme 2.xml", fontFileText(calibri));
    write(fontsFolder() / "Scheme 1.xml", unnamed);
    write(fontsFolder() / "c.txt", fontFileText(calibri));
    write(fontsFolder() / ".d.xml", fontFileText(calibri));
    write(fontsFolder() / "e.xml", colorFileText(brandColors()));
    write(fontsFolder() / "f.xml" / "inner.xml", fontFileText(calibri));

    write(fontsFolder() / "g.xml", std::string((16 << 20) + 1, ' '));
    ASSERT_EQ(::mkfifo((fontsFolder() / "h.xml").c_str(), 0600), 0);

    const LibraryListing<ThemeFontScheme> listing = library().fontSchemes();
    EXPECT_EQ(std::hash<LibraryListing<ThemeFontScheme>>{}(listing),
              std::hash<LibraryListing<ThemeFontScheme>>{}(library().fontSchemes()));

    EXPECT_EQ(displayNames(listing), (std::vector<std::string>{"a", "b", "Scheme 1", "scheme 2", "Scheme 10"}));
    const StoredScheme<ThemeFontScheme>& first = listing.schemes[0];
    EXPECT_EQ(first.fileURL, fontsFolder() / "a.XML");
    EXPECT_EQ(first.value,
              (ThemeFontScheme{ThemeID(first.fileURL.string()), "Calibri Set", calibri.major, calibri.minor}));
    // An empty scheme name shows the file's name; the file stays as it was.
    EXPECT_EQ(listing.schemes[2].value.name, "Scheme 1");
    EXPECT_EQ(contents(fontsFolder() / "Scheme 1.xml"), unnamed);

    std::map<std::string, std::string> unreadable;
    for (const UnreadableSchemeFile& file : listing.unreadable)
        unreadable[file.fileURL.filename().string()] = file.detail;
    EXPECT_EQ(unreadable,
              (std::map<std::string, std::string>{
                  {"e.xml", PresentationThemeError::invalidTheme("e.xml", "fontScheme root not found").description()},
                  {"f.xml", std::make_error_code(std::errc::is_a_directory).message()},
                  {"g.xml", std::make_error_code(std::errc::file_too_large).message()},
                  {"h.xml", std::make_error_code(std::errc::invalid_argument).message()},
              }));
}

// Names that differ only in case tie: the sort is stable, so they keep the
// order the folder listing gave them, whichever that is.
TEST_F(ThemeLibraryTest, NamesDifferingOnlyInCaseKeepTheListingOrder) {
    class OrderedListing : public PlatformFileSystem {
    public:
        explicit OrderedListing(bool reversed) : reversed_(reversed) {}
        std::vector<Entry> listFolder(const fs::path& folder) override {
            std::vector<Entry> entries = PlatformFileSystem::listFolder(folder);
            std::sort(entries.begin(), entries.end(),
                      [&](const Entry& a, const Entry& b) { return reversed_ ? b.path < a.path : a.path < b.path; });
            return entries;
        }

    private:
        bool reversed_;
    };
    const std::string text = colorFileText(brandColors());
    write(colorsFolder() / "Brand.xml", text);
    write(colorsFolder() / "brand.xml", text);
    write(colorsFolder() / "Alpha.xml", text);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "listed brand, Brand" : "listed Brand, brand");
        ThemeLibrary store(configuration(), std::make_shared<OrderedListing>(reversed), [] { return fixedMoment(); });
        const std::vector<std::string> expected = reversed ? std::vector<std::string>{"Alpha", "brand", "Brand"}
                                                           : std::vector<std::string>{"Alpha", "Brand", "brand"};
        EXPECT_EQ(displayNames(store.colorSchemes()), expected);
    }
}

TEST_F(ThemeLibraryTest, FileNamesAreChecked) {
    const struct {
        std::string name;
        std::string detail;
    } cases[] = {
        {"", "name must not be empty"},
        {"   ", "name must not be empty"},
        {"\t\u3000", "name must not be empty"},
        {".hidden", "name must not start with a dot"},
        {" .x", "name must not start with a dot"},
        {"..", "name must not start with a dot"},
        {"a/b", "name must not contain \"/\" or \":\""},
        {"a:b", "name must not contain \"/\" or \":\""},
        {"../Brand", "name must not start with a dot"},
        {"Brand ", "name must not begin or end with spaces"},
        {"\tBrand", "name must not begin or end with spaces"},
        {"Brand\u00A0", "name must not begin or end with spaces"},
        {std::string("Bra\0nd", 6), "name must not contain control characters"},
        {"Brand\n", "name must not contain control characters"},
        {"Bra\x7Fnd", "name must not contain control characters"},
        {"Brand\u0085", "name must not contain control characters"},
    };
    ThemeLibrary store = library();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        expectError([&] { store.saveColorScheme(brandColors(), testCase.name); }, Kind::validationFailed,
                    testCase.detail);
    }
    EXPECT_TRUE(namesIn(colorsFolder()).empty());

    // Anything else is a fine name.
    for (const std::string name : {"Café & Co. 2", "a.b", "x\u2003y"}) {
        EXPECT_EQ(store.saveColorScheme(brandColors(), name), colorsFolder() / (name + ".xml"));
    }
}

TEST_F(ThemeLibraryTest, FontSchemesNeedLatinTypefaces) {
    ThemeLibrary store = library();
    const fs::path existing = store.saveFontScheme(fonts("Good", "Arial", "Arial"), "Good");
    const struct {
        ThemeFontScheme scheme;
        std::string detail;
    } cases[] = {
        {fonts("Bad", nullptr, nullptr),
         "no Latin typeface for headings and body \u2014 PowerPoint ignores schemes without one"},
        {fonts("Bad", "Arial", nullptr), "no Latin typeface for body \u2014 PowerPoint ignores schemes without one"},
        {fonts("Bad", nullptr, "Arial"),
         "no Latin typeface for headings \u2014 PowerPoint ignores schemes without one"},
    };
    for (const auto& testCase : cases) {
        expectError([&] { store.saveFontScheme(testCase.scheme, "Bad"); }, Kind::validationFailed, testCase.detail);
        expectError([&] { store.updateFontScheme(existing, testCase.scheme); }, Kind::validationFailed,
                    testCase.detail);
    }
    // An empty scheme name is no reason to refuse.
    store.saveFontScheme(fonts("", "Arial", "Arial"), "Unnamed");
    EXPECT_EQ(namesIn(fontsFolder()), (std::set<std::string>{"Good.xml", "Unnamed.xml"}));
    EXPECT_EQ(contents(existing), fontFileText(fonts("Good", "Arial", "Arial")));
    EXPECT_FALSE(fs::exists(backups()));
}

TEST_F(ThemeLibraryTest, FailedUpdatesKeepTheOldFileAndTheBackup) {
    using Step = FaultyFileSystem::Step;
    const struct {
        Step step;
        std::string detail;
        bool backupKept;
    } cases[] = {
        {Step::writeNewFile, "Brand.xml: " + noSpace, true},
        {Step::replaceFile, "Brand.xml: " + noSpace, true},
        {Step::copyNoReplace, "backup of Brand.xml failed: " + noSpace, false},
    };
    for (const auto& testCase : cases) {
        ThemeLibrary store = library();
        const fs::path brand = store.saveColorScheme(brandColors(), "Brand");
        faulty->failing = {testCase.step};
        expectError([&] { store.updateColorScheme(brand, otherColors()); }, Kind::writeFailed, testCase.detail);
        faulty->failing.clear();
        EXPECT_EQ(contents(brand), colorFileText(brandColors()));
        EXPECT_EQ(namesIn(backups()).size(), testCase.backupKept ? 1U : 0U);
        EXPECT_EQ(namesIn(colorsFolder()), std::set<std::string>{"Brand.xml"});
        fs::remove_all(themes.themesFolder);
        fs::remove_all(backups());
    }
}

TEST_F(ThemeLibraryTest, FailedSavesAndImportsLeaveNoFile) {
    using Step = FaultyFileSystem::Step;
    write(root / "Palette.xml", colorFileText(brandColors()));
    for (const Step step : {Step::writeNewFile, Step::moveNoReplace}) {
        faulty->failing = {step};
        ThemeLibrary store = library();
        expectError([&] { store.saveColorScheme(brandColors(), "Brand"); }, Kind::writeFailed, "Brand.xml: " + noSpace);
        expectError([&] { store.importScheme(root / "Palette.xml", ThemeLibrary::SchemeKind::colors); },
                    Kind::writeFailed, "Palette.xml: " + noSpace);
        EXPECT_TRUE(namesIn(colorsFolder()).empty());
    }
    faulty->failing = {Step::createFolders};
    expectError([&] { library().saveColorScheme(brandColors(), "Brand"); }, Kind::themeFolderUnavailable, "");
}

// Another program may create a file between a check and the write: nothing
// it created is ever replaced.
TEST_F(ThemeLibraryTest, MovesAndCopiesNeverReplaceAFileThatAppearedMeanwhile) {
    ThemeLibrary store = library();
    const fs::path brand = store.saveColorScheme(brandColors(), "Brand");
    const fs::path other = store.saveColorScheme(otherColors(), "Other");
    faulty->blindFolders = {colorsFolder(), backups()};

    expectError([&] { store.saveColorScheme(otherColors(), "Brand"); }, Kind::writeFailed, "\"Brand\" already exists");
    expectError([&] { store.rename(other, "Brand"); }, Kind::writeFailed, "\"Brand\" already exists");
    EXPECT_EQ(contents(brand), colorFileText(brandColors()));
    EXPECT_EQ(contents(other), colorFileText(otherColors()));

    EXPECT_EQ(store.duplicate(brand), colorsFolder() / "Brand copy.xml");
    EXPECT_EQ(store.duplicate(brand), colorsFolder() / "Brand copy 2.xml");
    faulty->blindFolders = {backups()};
    EXPECT_EQ(store.updateColorScheme(brand, otherColors()), backups() / "Brand 2024-05-01T12-34-56Z.xml");
    EXPECT_EQ(store.updateColorScheme(brand, otherColors()), backups() / "Brand 2024-05-01T12-34-56Z (2).xml");
}

TEST_F(ThemeLibraryTest, UpdatingAFileDeletedMeanwhileMakesNoBackup) {
    ThemeLibrary store = library();
    const fs::path brand = store.saveColorScheme(brandColors(), "Brand");
    fs::remove(brand);
    expectError([&] { store.updateColorScheme(brand, otherColors()); }, Kind::writeFailed,
                "Brand.xml no longer exists");
    EXPECT_FALSE(fs::exists(backups()));
    EXPECT_FALSE(fs::exists(brand));
}

TEST_F(ThemeLibraryTest, Deleting) {
    using Step = FaultyFileSystem::Step;
    {
        ThemeLibrary store = library(configuration(false, true));
        const fs::path brand = store.saveColorScheme(brandColors(), "Brand");
        faulty->failing = {Step::moveToTrash};
        EXPECT_EQ(store.deleteScheme(brand), std::nullopt);  // no Trash: removed outright
        EXPECT_FALSE(fs::exists(brand));
        EXPECT_FALSE(fs::exists(root / "home/.local/share/Trash/files/Brand.xml"));
    }
    {
        ThemeLibrary store = library(configuration(true, false));
        const fs::path brand = store.saveColorScheme(brandColors(), "Brand");
        faulty->failing = {Step::remove};
        expectError([&] { store.deleteScheme(brand); }, Kind::writeFailed, "delete Brand.xml: " + noSpace);
        EXPECT_EQ(contents(brand), colorFileText(brandColors()));
        EXPECT_EQ(namesIn(backups()), std::set<std::string>{"Brand 2024-05-01T12-34-56Z.xml"});

        faulty->failing = {Step::copyNoReplace};
        expectError([&] { store.deleteScheme(brand); }, Kind::writeFailed, "backup of Brand.xml failed: " + noSpace);
        EXPECT_TRUE(fs::exists(brand));

        faulty->failing.clear();
        const auto backupFile = store.deleteScheme(brand);
        EXPECT_FALSE(fs::exists(brand));
        EXPECT_EQ(contents(*backupFile), colorFileText(brandColors()));
        expectError(
            [&] { store.deleteScheme(brand); }, Kind::writeFailed,
            "backup of Brand.xml failed: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
    }
}

TEST_F(ThemeLibraryTest, Restoring) {
    ThemeLibrary store = library();
    write(backups() / "Brand old.xml", colorFileText(otherColors()));
    expectError([&] { store.restore(backups() / "Missing.xml", colorsFolder() / "Brand.xml"); }, Kind::writeFailed,
                "restore: cannot read backup Missing.xml");

    // The folder is made when missing; the bytes are not checked.
    write(backups() / "Junk.xml", "not a scheme");
    store.restore(backups() / "Junk.xml", colorsFolder() / "Brand.xml");
    EXPECT_EQ(contents(colorsFolder() / "Brand.xml"), "not a scheme");
    EXPECT_EQ(namesIn(backups()), (std::set<std::string>{"Brand old.xml", "Junk.xml"}));

    store.restore(backups() / "Brand old.xml", colorsFolder() / "Brand.xml");
    EXPECT_EQ(contents(colorsFolder() / "Brand.xml"), colorFileText(otherColors()));
    EXPECT_EQ(contents(backups() / "Brand 2024-05-01T12-34-56Z.xml"), "not a scheme");

    // Without a copy of what it would replace, nothing is restored.
    faulty->failing = {FaultyFileSystem::Step::copyNoReplace};
    expectError([&] { store.restore(backups() / "Junk.xml", colorsFolder() / "Brand.xml"); }, Kind::writeFailed,
                "backup of Brand.xml failed: " + noSpace);
    faulty->failing.clear();
    EXPECT_EQ(contents(colorsFolder() / "Brand.xml"), colorFileText(otherColors()));

    write(themes.themesFolder / "blocked", "a file where a folder should be");
    expectError([&] { store.restore(backups() / "Junk.xml", themes.themesFolder / "blocked" / "x.xml"); },
                Kind::themeFolderUnavailable, "");
}

TEST_F(ThemeLibraryTest, ImportChecksTheSchemeAndKeepsTheBytes) {
    ThemeLibrary store = library();
    write(root / "Palette.xml", colorFileText(brandColors()));
    write(root / "Latinless.xml", fontFileText(fonts("", nullptr, "Arial")));
    write(root / "Fonts.xml",
          "<fontScheme name=\"\"><majorFont><latin typeface=\"A\"/></majorFont>"
          "<minorFont><latin typeface=\"B\"/></minorFont></fontScheme>");

    expectError([&] { store.importScheme(root / "Palette.xml", ThemeLibrary::SchemeKind::fonts); }, Kind::invalidTheme,
                "fontScheme root not found");
    expectError([&] { store.importScheme(root / "Latinless.xml", ThemeLibrary::SchemeKind::fonts); },
                Kind::validationFailed, "no Latin typeface for headings \u2014 PowerPoint ignores schemes without one");
    expectError([&] { store.importScheme(root / "Absent.xml", ThemeLibrary::SchemeKind::colors); },
                Kind::invalidPackage,
                "cannot read Absent.xml: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_TRUE(namesIn(fontsFolder()).empty());

    const fs::path imported = store.importScheme(root / "Fonts.xml", ThemeLibrary::SchemeKind::fonts);
    EXPECT_EQ(imported, fontsFolder() / "Fonts.xml");
    EXPECT_EQ(contents(imported), contents(root / "Fonts.xml"));
    expectError([&] { store.importScheme(root / "Fonts.xml", ThemeLibrary::SchemeKind::fonts); }, Kind::writeFailed,
                "\"Fonts\" already exists");
}

}  // namespace
