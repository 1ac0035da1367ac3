// The theme library model over a real themes folder in a scratch home.
#include <Tavolin/LibraryModel.hpp>

#include "TestEnvironment.hpp"
#include "library/LibraryFolderTest.hpp"

#include <PresentationModel/PresentationThemeError.hpp>
#include <Themes/SchemeFileCodec.hpp>

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace Tavolin;
using PresentationModel::PresentationThemeError;
using Themes::ThemeLibrary;
using Path = std::filesystem::path;

// Schemes made here share the ID "F1" and the Georgia body font. Tests tell them apart by name, by
// file or by the heading font, which the update test changes to prove that new content was
// written.
Themes::ThemeFontScheme fontScheme(const std::string& name, const std::string& headings = "Helvetica Neue") {
    return {Themes::ThemeID("F1"), name, {.latin = Themes::FontName(headings)}, {.latin = Themes::FontName("Georgia")}};
}

// Paints every slot the same grey; the default 0x33 gives rgb(51, 51, 51). All the slots are
// filled before make is called, because its result is dereferenced without a check.
Themes::ThemeColorScheme colorScheme(const std::string& name, std::uint8_t grey = 0x33) {
    Themes::ThemeColorScheme::Colors colors;
    for (const auto slot : Themes::allThemeColorSlots) colors[slot] = Themes::ThemeColor::rgb({grey, grey, grey});
    return *Themes::ThemeColorScheme::make(Themes::ThemeID("C1"), name, std::move(colors));
}

// The design, its fonts and its colors share one name, so an install is expected to leave a file
// of that name in both scheme folders.
Themes::ThemeDesign design(const std::string& name) {
    return {Themes::ThemeID("D1"), name, fontScheme(name), colorScheme(name), std::nullopt, std::nullopt};
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string rather than an error, so check existence separately where it matters.
std::string contents(const Path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, closed
// at the end of the statement, so the text has left its buffer before the next step reads the
// file.
void write(const Path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A missing folder, or a plain file in its place, gives an empty set; iterating over it would
// throw. The set also hides the unspecified order in which a directory is listed.
std::set<std::string> namesIn(const Path& folder) {
    std::set<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Keeps the order of the model's list, so comparing the outcome with a vector checks the sorting
// as well as the contents.
template <class Stored>
std::vector<std::string> displayNames(const std::vector<Stored>& schemes) {
    std::vector<std::string> names;
    for (const auto& stored : schemes) names.push_back(stored.displayName);
    return names;
}

/// Starts an operation and waits for its completion; its result.
template <class T>
std::optional<T> result(const std::function<void(LibraryModel::Completion<T>)>& start) {
    // The outer optional says whether the completion ran, the inner one whether it brought a
    // value. A refused save gives an engaged outer around an empty inner; a completion that never
    // came leaves the outer empty and fails the expectation below. Both return nullopt.
    std::optional<std::optional<T>> outcome;
    start([&outcome](std::optional<T> value) { outcome = std::move(value); });
    EXPECT_TRUE(TavolinTesting::waitUntil([&] { return outcome.has_value(); }));
    return outcome ? std::move(*outcome) : std::nullopt;
}

// The completion of install takes a plain bool instead of an optional, so result() does not fit.
// If it never arrives, the expectation fails and the answer is false.
bool installed(LibraryModel& model, const Themes::ThemeDesign& theme) {
    std::optional<bool> outcome;
    model.install(theme, [&outcome](bool value) { outcome = value; });
    EXPECT_TRUE(TavolinTesting::waitUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(false);
}

/// Starts an operation without a result and waits for it to end.
void settle(const std::function<void(LibraryModel::Done)>& start) {
    // Reaching the end is all this shows. The operation may have failed, so callers look at
    // lastError or at the lists afterwards.
    bool ended = false;
    start([&ended] { ended = true; });
    EXPECT_TRUE(TavolinTesting::waitUntil([&] { return ended; }));
}

class ThemeLibraryModelTest : public TavolinTesting::LibraryFolderTest {
protected:
    // Opens the settings file anew instead of asking a model, so the tests see what was stored for
    // the next run. Without a stored bookmark the result is an empty string.
    std::string remembered() const {
        return QSettings(settingsFile(), QSettings::IniFormat)
            .value(LibraryModel::folderBookmarkKey)
            .toByteArray()
            .toStdString();
    }

    // Returns once the completion has run, so the lists can be read straight away. It hides
    // QObject::connect's short name in these tests, which is why signal connections are written
    // out in full.
    void connect(LibraryModel& model, const Path& themesFolder) {
        settle([&](auto done) { model.connect(themesFolder, done); });
    }
};

TEST_F(ThemeLibraryModelTest, ConnectingAnEmptyFolderListsNothingAndTheFirstSaveCreatesTheFontsFolder) {
    LibraryModel model(settingsFile());
    int storesAnnounced = 0;
    // Subscribed before the first connection so that both connections in this test are counted,
    // which gives the 2 expected at the end.
    QObject::connect(&model, &LibraryModel::libraryChanged, [&] { ++storesAnnounced; });
    connect(model, themes());

    EXPECT_TRUE(model.isConnected());
    EXPECT_EQ(model.themesFolder(), themes());
    EXPECT_EQ(model.library()->configuration(), (ThemeLibrary::Configuration{{themes()}, backups(), true}));
    EXPECT_EQ(remembered(), themes().string());
    // Each EXPECT_FALSE or EXPECT_TRUE here joins several conditions, so a failure does not say
    // which one broke. The optionals count as true when they hold a message.
    EXPECT_TRUE(model.fontSchemes().empty() && model.colorSchemes().empty() && model.unreadable().empty());
    EXPECT_FALSE(model.hasUnpropagatedChanges() || model.lastError() || model.infoMessage());

    // The scheme is called "Brand Fonts" but is saved as "Brand". The file name and the displayed
    // name come from the second argument, while the name inside the scheme stays as it was.
    const auto file = result<Path>([&](auto done) { model.saveFontScheme(fontScheme("Brand Fonts"), "Brand", done); });
    EXPECT_EQ(file, fonts() / "Brand.xml");
    EXPECT_TRUE(std::filesystem::is_regular_file(fonts() / "Brand.xml"));
    EXPECT_TRUE(model.hasUnpropagatedChanges());
    ASSERT_EQ(model.fontSchemes().size(), 1u);
    EXPECT_EQ(model.fontSchemes()[0].fileURL, fonts() / "Brand.xml");
    EXPECT_EQ(model.fontSchemes()[0].value.name, "Brand Fonts");
    // Scheme folders are made when first needed: saving fonts must not leave an empty colors
    // folder behind.
    EXPECT_FALSE(std::filesystem::exists(colors()));

    // Connecting again replaces the store, even for the same folder.
    connect(model, themes());
    EXPECT_EQ(storesAnnounced, 2);
    EXPECT_EQ(displayNames(model.fontSchemes()), std::vector<std::string>{"Brand"});
}

TEST_F(ThemeLibraryModelTest, UpdateAndDeleteBackUpTheFileAndDeleteMovesItToTheTrash) {
    LibraryModel model(settingsFile());
    connect(model, themes());
    const auto file = result<Path>([&](auto done) { model.saveFontScheme(fontScheme("Brand"), "Brand", done); });
    ASSERT_TRUE(file);
    // Taken before the update overwrites the file; the first backup has to hold exactly these
    // bytes.
    const std::string original = contents(*file);

    const auto firstBackup = result<std::optional<Path>>(
        [&](auto done) { model.updateFontScheme(*file, fontScheme("Brand", "Avenir Next"), done); });
    // Two levels are checked: the outer optional says that the update succeeded, the inner one
    // that a backup was made. Both must hold before the path is read below.
    ASSERT_TRUE(firstBackup && *firstBackup);
    EXPECT_EQ((*firstBackup)->parent_path(), backups());
    EXPECT_EQ(contents(**firstBackup), original);
    ASSERT_EQ(model.fontSchemes().size(), 1u);
    EXPECT_EQ(model.fontSchemes()[0].value.major.latin, Themes::FontName("Avenir Next"));

    const auto secondBackup = result<std::optional<Path>>([&](auto done) { model.deleteScheme(*file, done); });
    ASSERT_TRUE(secondBackup && *secondBackup);
    // Both backups come from the same Brand.xml. Were their names equal, the second would replace
    // the first and the version before the update would be lost, so two files must remain.
    EXPECT_NE(**secondBackup, **firstBackup);
    EXPECT_EQ(namesIn(backups()).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(*file));
    // The deleted file keeps its own name in the files folder of the desktop trash, which lies
    // under the test's data home and not the user's.
    EXPECT_EQ(namesIn(dataHome() / "Trash" / "files"), std::set<std::string>{"Brand.xml"});
    EXPECT_TRUE(model.fontSchemes().empty());
    EXPECT_FALSE(model.lastError());
}

TEST_F(ThemeLibraryModelTest, DuplicateRenameAndImportReturnTheNewFileAndListItAtOnce) {
    const Path outside = folder / "Downloads" / "Harbour.xml";
    const auto bytes = Themes::SchemeFileCodec::serializeColorScheme(colorScheme("Harbour"));
    // The scheme is serialized by the codec but written by the test, outside the library, so the
    // import starts from a file that the store has not seen.
    write(outside, std::string(bytes.begin(), bytes.end()));
    LibraryModel model(settingsFile());
    connect(model, themes());
    const auto brand = result<Path>([&](auto done) { model.saveFontScheme(fontScheme("Brand"), "Brand", done); });
    ASSERT_TRUE(brand);

    const auto copy = result<Path>([&](auto done) { model.duplicate(*brand, done); });
    EXPECT_EQ(copy, fonts() / "Brand copy.xml");
    // Renames the copy, not the original. The list checked further down therefore has "Brand" and
    // "Pitch" but no "Brand copy", which shows that the old file is gone.
    const auto renamed = result<Path>([&](auto done) { model.rename(*copy, "Pitch", done); });
    EXPECT_EQ(renamed, fonts() / "Pitch.xml");
    const auto imported =
        result<Path>([&](auto done) { model.importScheme(outside, ThemeLibrary::SchemeKind::colors, done); });
    EXPECT_EQ(imported, colors() / "Harbour.xml");
    // The kind passed to importScheme chose the colors folder; equal bytes show that the file was
    // taken over as it was, not parsed and written out again.
    EXPECT_EQ(contents(colors() / "Harbour.xml"), contents(outside));

    EXPECT_EQ(displayNames(model.fontSchemes()), (std::vector<std::string>{"Brand", "Pitch"}));
    EXPECT_EQ(displayNames(model.colorSchemes()), std::vector<std::string>{"Harbour"});
    EXPECT_FALSE(model.lastError());
}

TEST_F(ThemeLibraryModelTest, AFailingOperationReportsTheStoresSentenceAndChangesNothingElse) {
    LibraryModel model(settingsFile());
    connect(model, themes());

    // The leading space makes the name invalid. The refusal comes before anything is created, so
    // even the colors folder is still missing afterwards.
    const auto unnamed = result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Sea"), " Sea", done); });
    EXPECT_FALSE(unnamed);
    EXPECT_EQ(model.lastError(), "name must not begin or end with spaces");
    EXPECT_FALSE(model.hasUnpropagatedChanges());
    EXPECT_TRUE(namesIn(themes()).empty());

    ASSERT_TRUE(result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Sea"), "Sea", done); }));
    EXPECT_FALSE(model.lastError());  // the reload after the save cleared it
    // A probe placed behind the model's back: any reload would list this file as unreadable, so an
    // empty unreadable list later shows that the failed save did not trigger one.
    write(colors() / "Written Elsewhere.xml", "<not a scheme/>");
    const auto taken = result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Sea"), "Sea", done); });
    EXPECT_FALSE(taken);
    EXPECT_EQ(model.lastError(), "\"Sea\" already exists");
    EXPECT_TRUE(model.hasUnpropagatedChanges());  // a later failure leaves the flag
    EXPECT_TRUE(model.unreadable().empty());      // and no reload ran

    // Updating needs an existing file. The failure is worded with the path asked for, and the
    // update does not create the file instead.
    const auto gone = result<std::optional<Path>>(
        [&](auto done) { model.updateColorScheme(colors() / "Gone.xml", colorScheme("Gone"), done); });
    EXPECT_FALSE(gone);
    EXPECT_EQ(model.lastError(), LibraryModel::missingItemMessage(colors() / "Gone.xml"));
}

TEST_F(ThemeLibraryModelTest, EveryOperationWhileDisconnectedAsksForTheLibraryAndWritesNothing) {
    // Constructed but never connected, so each operation below must be refused before it reaches a
    // store.
    LibraryModel model(settingsFile());
    // This file does not exist and need not: being disconnected has to be reported ahead of any
    // trouble with the path.
    const Path file = fonts() / "Brand.xml";
    // Each row reduces its operation to a bool, since the operations complete with different
    // types: a path, an optional backup path or a plain bool. A new operation on the model belongs
    // in this table too.
    const struct {
        const char* name;
        std::function<bool(LibraryModel&)> run;  // true when it gave a result
    } operations[] = {
        {"save fonts",
         [](LibraryModel& m) {
             return bool(result<Path>([&](auto d) { m.saveFontScheme(fontScheme("B"), "B", d); }));
         }},
        {"save colors",
         [](LibraryModel& m) {
             return bool(result<Path>([&](auto d) { m.saveColorScheme(colorScheme("B"), "B", d); }));
         }},
        {"update fonts",
         [&](LibraryModel& m) {
             return bool(result<std::optional<Path>>([&](auto d) { m.updateFontScheme(file, fontScheme("B"), d); }));
         }},
        {"update colors",
         [&](LibraryModel& m) {
             return bool(result<std::optional<Path>>([&](auto d) { m.updateColorScheme(file, colorScheme("B"), d); }));
         }},
        {"delete",
         [&](LibraryModel& m) { return bool(result<std::optional<Path>>([&](auto d) { m.deleteScheme(file, d); })); }},
        {"duplicate", [&](LibraryModel& m) { return bool(result<Path>([&](auto d) { m.duplicate(file, d); })); }},
        {"rename", [&](LibraryModel& m) { return bool(result<Path>([&](auto d) { m.rename(file, "C", d); })); }},
        {"import",
         [&](LibraryModel& m) {
             return bool(result<Path>([&](auto d) { m.importScheme(file, ThemeLibrary::SchemeKind::fonts, d); }));
         }},
        {"install", [](LibraryModel& m) { return installed(m, design("B")); }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        // Cleared before each run, otherwise the message left by the previous operation would
        // satisfy the check for this one.
        model.setLastError(std::nullopt);
        EXPECT_FALSE(run(model));
        EXPECT_EQ(model.lastError(), LibraryModel::notConnectedMessage);
    }
    EXPECT_FALSE(model.hasUnpropagatedChanges() || model.infoMessage() || model.isConnected());
    EXPECT_TRUE(namesIn(themes()).empty());

    model.setLastError(std::nullopt);
    // Reloading is the exception: with no library it reports nothing. Its completion must still
    // run, or settle would fail while waiting.
    settle([&](auto done) { model.reload(done); });
    EXPECT_FALSE(model.lastError());
}

TEST_F(ThemeLibraryModelTest, ANewModelRestoresTheConnectionAndAMissingFolderStaysSilent) {
    {
        // The block ends this model's life before the next is made, so the second can learn of the
        // folder only through the settings file.
        LibraryModel first(settingsFile());
        connect(first, themes());
        ASSERT_TRUE(result<Path>([&](auto done) { first.saveFontScheme(fontScheme("Brand"), "Brand", done); }));
    }
    LibraryModel next(settingsFile());
    settle([&](auto done) { next.restore(done); });
    EXPECT_TRUE(next.isConnected());
    EXPECT_EQ(next.themesFolder(), themes());
    EXPECT_EQ(displayNames(next.fontSchemes()), std::vector<std::string>{"Brand"});
    // The flag belongs to the model that made the change. Restoring the connection lists the saved
    // scheme but does not raise the flag again.
    EXPECT_FALSE(next.hasUnpropagatedChanges());

    // Moves the folder away while the bookmark still names the old path. Restoring must then end
    // without a connection and without an error.
    std::filesystem::rename(themes(), folder / "Moved");
    LibraryModel orphan(settingsFile());
    settle([&](auto done) { orphan.restore(done); });
    EXPECT_FALSE(orphan.isConnected() || orphan.themesFolder() || orphan.lastError());
    EXPECT_EQ(remembered(), themes().string());  // kept for when the folder comes back
}

TEST_F(ThemeLibraryModelTest, AFolderThatCannotBeListedKeepsAllThreeListsAndAFixedListingClearsTheError) {
    LibraryModel model(settingsFile());
    connect(model, themes());
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveFontScheme(fontScheme("Brand"), "Brand", done); }));
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Sea"), "Sea", done); }));
    // Written without a reload, so the model does not know of it yet. It appears as unreadable
    // only after a listing that succeeds as a whole.
    write(fonts() / "Broken.xml", "<a:fontScheme");
    // Copies, not references: the comparison after the failed reload needs the lists as they were
    // before it.
    const auto fontsBefore = model.fontSchemes();
    const auto colorsBefore = model.colorSchemes();

    // The font listing succeeds and finds more; the color listing fails.
    write(fonts() / "Second.xml", contents(fonts() / "Brand.xml"));
    // A plain file where the colors folder should be makes that listing fail, while the fonts
    // folder can still be read.
    std::filesystem::remove_all(colors());
    write(colors(), "a plain file");
    settle([&](auto done) { model.reload(done); });
    EXPECT_EQ(model.lastError(), "The themes folder is not accessible.");
    // The font listing would have added "Second" and reported "Broken". Neither shows, because the
    // lists are replaced together or not at all; a partial update would mix two states of the
    // library.
    EXPECT_EQ(model.fontSchemes(), fontsBefore);
    EXPECT_EQ(model.colorSchemes(), colorsBefore);
    EXPECT_TRUE(model.unreadable().empty());

    // The plain file has to go first, or write could not create a folder of the same name.
    std::filesystem::remove(colors());
    write(colors() / "Bad.xml", "not xml");
    settle([&](auto done) { model.reload(done); });
    EXPECT_FALSE(model.lastError());
    EXPECT_EQ(displayNames(model.fontSchemes()), (std::vector<std::string>{"Brand", "Second"}));
    EXPECT_TRUE(model.colorSchemes().empty());
    // Unreadable files of both kinds share one list, fonts before colors. "Sea" is absent from the
    // color list because its file went with the removed folder.
    ASSERT_EQ(model.unreadable().size(), 2u);
    EXPECT_EQ(model.unreadable()[0].fileURL, fonts() / "Broken.xml");
    EXPECT_EQ(model.unreadable()[1].fileURL, colors() / "Bad.xml");

    // The same listing again changes nothing, so nobody hears of it.
    int notices = 0;
    // The loop takes pointers to members, so these signals must share one signature. They are
    // connected only now, so the changes made by the earlier reloads are not counted.
    for (auto signal : {&LibraryModel::fontSchemesChanged, &LibraryModel::colorSchemesChanged,
                        &LibraryModel::unreadableChanged, &LibraryModel::lastErrorChanged})
        QObject::connect(&model, signal, [&] { ++notices; });
    settle([&](auto done) { model.reload(done); });
    EXPECT_EQ(notices, 0);
}

TEST_F(ThemeLibraryModelTest, AListingOfAFolderReplacedMeanwhileNeverReachesTheLists) {
    const Path other = folder / "Other Themes";
    write(other / "Theme Fonts" / "Other.xml", "");
    LibraryModel model(settingsFile());
    connect(model, themes());
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveFontScheme(fontScheme("Brand"), "Brand", done); }));
    // A well-formed scheme file to copy exists only after the save, so the second folder gets its
    // final content here, before it is connected.
    write(other / "Theme Fonts" / "Other.xml", contents(fonts() / "Brand.xml"));
    // Makes the pending listing of the first folder differ from what is shown. If it were applied,
    // the observer would record "Brand" and "Second" before "Other".
    write(fonts() / "Second.xml", contents(fonts() / "Brand.xml"));

    std::vector<std::vector<std::string>> shown;
    QObject::connect(&model, &LibraryModel::fontSchemesChanged,
                     [&] { shown.push_back(displayNames(model.fontSchemes())); });
    model.reload();  // of the first folder, still running when the second is connected
    connect(model, other);
    EXPECT_EQ(model.themesFolder(), other);
    // Exactly one change is recorded, and it is the second folder's. The overtaken listing was
    // dropped rather than shown briefly and then replaced.
    EXPECT_EQ(shown, std::vector<std::vector<std::string>>{{"Other"}});
}

TEST_F(ThemeLibraryModelTest, InstallWritesBothSchemesUnlessTheNameIsTakenAndKeepsTheFontsWhenColorsFail) {
    LibraryModel model(settingsFile());
    connect(model, themes());
    // Only a color scheme is called "Brand". That is enough to refuse the whole install, and the
    // missing fonts folder below shows that the name is checked before either file is written.
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Brand"), "Brand", done); }));

    EXPECT_FALSE(installed(model, design("Brand")));
    EXPECT_EQ(model.lastError(), "A scheme with this name already exists in the library.");
    EXPECT_FALSE(std::filesystem::exists(fonts()));
    EXPECT_FALSE(model.infoMessage());

    EXPECT_TRUE(installed(model, design("Ocean")));
    EXPECT_EQ(model.infoMessage(), "Installed. Restart PowerPoint to see it in the menus.");
    EXPECT_EQ(namesIn(fonts()), std::set<std::string>{"Ocean.xml"});
    EXPECT_EQ(namesIn(colors()), (std::set<std::string>{"Brand.xml", "Ocean.xml"}));

    // Cleared so that the last check can tell whether the failing install announced a success.
    model.setInfoMessage(std::nullopt);
    std::filesystem::remove_all(colors());
    write(colors(), "a plain file");
    EXPECT_FALSE(installed(model, design("Coast")));
    EXPECT_EQ(model.lastError(), "The themes folder is not accessible.");
    // Fonts are written first and are not taken back when the colors fail. A later install of
    // "Coast" would therefore find that name taken.
    EXPECT_TRUE(std::filesystem::exists(fonts() / "Coast.xml"));
    EXPECT_FALSE(model.infoMessage());
}

TEST_F(ThemeLibraryModelTest, UniqueSchemeNamesCountEitherListAndCompareCanonicallyButNotAcrossCase) {
    LibraryModel model(settingsFile());
    connect(model, themes());
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveFontScheme(fontScheme("Brand"), "Brand", done); }));
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Brand"), "Brand 2", done); }));
    // The file name uses the single character U+00E9. One case below asks for the same word spelt
    // with e and a combining accent, U+0301.
    ASSERT_TRUE(result<Path>([&](auto done) { model.saveColorScheme(colorScheme("Café"), "Caf\u00E9", done); }));

    // "Brand" is taken by the fonts and "Brand 2" by the colors, so counting on gives "Brand 3".
    // The decomposed word is found to be taken by the composed one and gets " 2", while its own
    // spelling is kept. "brand" differs in case, so it is free.
    const struct {
        std::string base;
        std::string unique;
    } cases[] = {
        {"Brand", "Brand 3"},
        {"brand", "brand"},
        {"Cafe\u0301", "Cafe\u0301 2"},
        {"Harbour", "Harbour"},
    };
    for (const auto& [base, unique] : cases) EXPECT_EQ(model.uniqueSchemeName(base), unique) << base;
}

TEST(LibraryModelMessages, EachErrorCaseHasItsSentence) {
    const struct {
        PresentationThemeError error;
        std::string sentence;
    } cases[] = {
        {PresentationThemeError::invalidPackage("cannot read A.xml: No such file"), "cannot read A.xml: No such file"},
        {PresentationThemeError::validationFailed("name must not be empty"), "name must not be empty"},
        {PresentationThemeError::writeFailed("\"Brand\" already exists"), "\"Brand\" already exists"},
        {PresentationThemeError::invalidTheme("Brand.xml", "missing color slot(s)"),
         "Brand.xml: missing color slot(s)"},
        {PresentationThemeError::themeFolderUnavailable(), "The themes folder is not accessible."},
        // Worded by us rather than shown as the error's text form.
        {PresentationThemeError::permissionDenied(),
         "Tavolin is not allowed to change this file or folder. Check its permissions, then try again."},
        {PresentationThemeError::malformedXML("Brand.xml", "line 1: \"x\""),
         "The scheme file \u201CBrand.xml\u201D is not well-formed XML, so it could not be read."},
        {PresentationThemeError::unsupportedFormat("key"),
         "This file is not a theme font or theme color scheme the library can use."},
    };
    // Some errors pass on their own detail as the sentence, others are worded by the model, so the
    // wording is compared exactly: changing it must be deliberate.
    for (const auto& [error, sentence] : cases) EXPECT_EQ(LibraryModel::message(error), sentence);
    // An exception of a foreign type takes a second overload. Its own text is not shown; the user
    // gets the general sentence instead.
    EXPECT_EQ(LibraryModel::message(std::make_exception_ptr(std::runtime_error("disk on fire"))),
              "Something unexpected went wrong, and Tavolin could not finish.");
}

TEST_F(ThemeLibraryModelTest, RefusedAccessKeepsTheConnectedFolderAndStoresNoBookmark) {
    const Path locked = folder / "Locked";
    std::filesystem::create_directories(locked);
    auto services = LibraryServices::platform();
    // One service is replaced and the others remain the platform's, so access is refused for this
    // folder alone and the first connection still works.
    services.startAccess = [locked](const Path& chosen) { return chosen != locked; };
    LibraryModel model(services, settingsFile());
    connect(model, themes());
    const auto store = model.library();

    connect(model, locked);
    EXPECT_EQ(model.lastError(), "Access to the selected folder was not granted.");
    EXPECT_EQ(model.themesFolder(), themes());
    // Compares the store itself, not its configuration: a refused folder must not even cause the
    // current one to be opened again.
    EXPECT_EQ(model.library(), store);
    EXPECT_EQ(remembered(), themes().string());

    // A bookmark that cannot be made still connects, for this run only.
    services.startAccess = [](const Path&) { return true; };
    // Without a bookmark the connection still works, but nothing is stored, so the settings keep
    // the folder remembered earlier.
    services.makeBookmark = [](const Path&) { return std::nullopt; };
    LibraryModel forgetful(services, settingsFile());
    connect(forgetful, locked);
    EXPECT_EQ(forgetful.themesFolder(), locked);
    EXPECT_EQ(remembered(), themes().string());
}

TEST_F(ThemeLibraryModelTest, FolderBookmarksNameCanonicalFoldersAndAccessNeedsAFolder) {
    write(folder / "plain.txt", "x");
    std::filesystem::create_directory_symlink(themes(), folder / "Link");
    EXPECT_EQ(FolderBookmark::make(folder / "Link"), QByteArray::fromStdString(themes().string()));
    EXPECT_FALSE(FolderBookmark::make(folder / "Missing"));
    // The second field tells whether the stored path differs from the canonical one: true for the
    // link, which leads to the themes folder, and false when that folder itself was stored.
    EXPECT_EQ(FolderBookmark::resolve(QByteArray::fromStdString((folder / "Link").string())),
              (FolderBookmark::Resolution{themes(), true}));
    EXPECT_EQ(FolderBookmark::resolve(QByteArray::fromStdString(themes().string())),
              (FolderBookmark::Resolution{themes(), false}));
    EXPECT_FALSE(FolderBookmark::resolve(QByteArray()));

    EXPECT_TRUE(FolderBookmark::startAccess(themes()));
    // The path exists, yet access is refused because it is not a folder.
    EXPECT_FALSE(FolderBookmark::startAccess(folder / "plain.txt"));
    EXPECT_FALSE(FolderBookmark::startAccess(folder / "Missing"));
}

TEST_F(ThemeLibraryModelTest, TheSuggestedFolderIsTheFirstOfficeThemesFolderThatExists) {
    const Path home = folder / "home";
    auto services = LibraryServices::platform();
    services.homeDirectory = [home] { return std::optional(home); };
    LibraryModel model(services, settingsFile());
    EXPECT_FALSE(model.suggestedThemesFolder());

    const Path group = home / "Library" / "Group Containers" / "UBF8T346G9.Office";
    std::filesystem::create_directories(group / "User Content" / "Themes");
    // A second known location now exists as well and was created later. The answer must follow the
    // fixed order of preference, not which folder happens to be there or is newest.
    std::filesystem::create_directories(home / "Library" / "Application Support" / "Microsoft" / "Office" /
                                        "User Templates" / "My Themes");
    EXPECT_EQ(model.suggestedThemesFolder(), group / "User Content" / "Themes");

    services.homeDirectory = [] { return std::optional<Path>(); };
    EXPECT_FALSE(LibraryModel(services, settingsFile()).suggestedThemesFolder());
}

/// The real file system, noting which threads touch it.
class WatchedFileSystem : public Themes::PlatformFileSystem {
public:
    std::vector<Entry> listFolder(const Path& listed) override {
        note();
        return PlatformFileSystem::listFolder(listed);
    }
    void writeNewFile(const Path& path, std::span<const std::uint8_t> bytes) override {
        note();
        PlatformFileSystem::writeNewFile(path, bytes);
    }
    std::set<std::thread::id> threads() {
        const std::scoped_lock lock(mutex_);
        return threads_;
    }

private:
    // The worker may insert while the test thread asks for the set, so both sides take the lock,
    // and threads() returns a copy instead of a reference.
    void note() {
        const std::scoped_lock lock(mutex_);
        threads_.insert(std::this_thread::get_id());
    }
    std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

TEST_F(ThemeLibraryModelTest, FileWorkRunsOnOneWorkerInTheOrderAsked) {
    auto fileSystem = std::make_shared<WatchedFileSystem>();
    auto services = LibraryServices::platform();
    // The store is built by a service, which lets the test put its own file system beneath an
    // otherwise real library.
    services.makeStore = [fileSystem](const ThemeLibrary::Configuration& configuration) {
        return std::make_shared<ThemeLibrary>(configuration, fileSystem);
    };
    LibraryModel model(services, settingsFile());
    connect(model, themes());

    // Started together, without waiting: each runs and lists in turn.
    std::vector<std::string> finished;
    // The name is captured by value because the loop variable is gone by the time a completion
    // runs. Only successful saves are recorded, so a failed one shows up as a wait that never
    // reaches 3.
    for (const std::string name : {"Alpha", "Beta", "Gamma"})
        model.saveFontScheme(fontScheme(name), name, [&finished, name](std::optional<Path> file) {
            if (file) finished.push_back(name);
        });
    ASSERT_TRUE(TavolinTesting::waitUntil([&] { return finished.size() == 3; }));
    EXPECT_EQ(finished, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(displayNames(model.fontSchemes()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    const auto threads = fileSystem->threads();
    // Both the writes and the listings after them ran on one thread, and not on the test's own,
    // which is the one that would otherwise be blocked by slow disks.
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST_F(ThemeLibraryModelTest, AModelDestroyedWhileTheStoreWorksFinishesTheWriteAndRunsNoCompletion) {
    bool completed = false;
    {
        LibraryModel model(settingsFile());
        connect(model, themes());
        // The save is started but not awaited: the closing brace destroys the model while the work
        // may still be queued or running.
        model.saveFontScheme(fontScheme("Brand"), "Brand", [&completed](std::optional<Path>) { completed = true; });
    }
    // Gives a completion that was already posted the chance to run, so that the check below would
    // catch one outliving its model.
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
    // Nothing has waited for the write since the model went, so its destructor must have let the
    // store finish.
    EXPECT_TRUE(std::filesystem::exists(fonts() / "Brand.xml"));
}

}  // namespace
