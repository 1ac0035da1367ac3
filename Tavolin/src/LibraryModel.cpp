/*
 * Keeps a model of one themes folder: it connects the folder, lists its font and color schemes,
 * and sends changes to a store. Store work runs on worker_, and its outcome comes back as a queued
 * call on the application's thread, where the model's fields are updated and signals sent. A
 * successful write is followed by a reload, and its completion waits for that reload. Writes need
 * an attached folder; without one they fail at once with a message. The chosen folder is
 * remembered as a bookmark in the user settings, from which a later run can restore it.
 */
#include <Tavolin/LibraryModel.hpp>

#include <Tavolin/ChangeNotification.hpp>

#include <PresentationModel/PresentationThemeError.hpp>
#include <Platform/Text.hpp>
#include <Tavolin/MissingFileError.hpp>
#include <Tavolin/UserDefaults.hpp>
#include <Tavolin/UserMessage.hpp>
#include <Themes/OfficeThemeDiscovery.hpp>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <pwd.h>
#include <unistd.h>

namespace Tavolin {

using PresentationModel::PresentationThemeError;
using Themes::ThemeLibrary;

/// What one reload brings back from the store.
struct LibraryModel::Listings {
    Themes::LibraryListing<Themes::ThemeFontScheme> fonts;
    Themes::LibraryListing<Themes::ThemeColorScheme> colors;
};

namespace {

// The user database's entry first: it names the real home whatever HOME says.
std::optional<std::filesystem::path> currentUserHome() {
    // The entry sits in storage that a later lookup may overwrite, so the directory is copied into
    // the returned path at once. A missing or empty directory falls through to HOME.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return std::nullopt;
}

}  // namespace

LibraryServices LibraryServices::platform() {
    return {
        .makeStore =
            [](const ThemeLibrary::Configuration& configuration) {
                return std::make_shared<ThemeLibrary>(configuration);
            },
        .makeBookmark = FolderBookmark::make,
        .resolveBookmark = FolderBookmark::resolve,
        .startAccess = FolderBookmark::startAccess,
        .homeDirectory = currentUserHome,
    };
}

LibraryModel::LibraryModel(std::optional<QString> settingsFile, QObject* parent)
    : LibraryModel(LibraryServices::platform(), std::move(settingsFile), parent) {}

LibraryModel::LibraryModel(LibraryServices services, std::optional<QString> settingsFile, QObject* parent)
    : QObject(parent), services_(std::move(services)), settingsFile_(std::move(settingsFile)) {}

// Results still queued when the model goes find a null QPointer and are dropped, so their
// completions do not run.
LibraryModel::~LibraryModel() = default;

void LibraryModel::setLastError(std::optional<std::string> message) {
    setNotifying(this, &LibraryModel::lastErrorChanged, lastError_, std::move(message));
}

void LibraryModel::setInfoMessage(std::optional<std::string> message) {
    setNotifying(this, &LibraryModel::infoMessageChanged, infoMessage_, std::move(message));
}

// Connecting

void LibraryModel::restore(Done done) {
    auto settings = openUserDefaults(settingsFile_);
    const QByteArray bookmark = settings->value(folderBookmarkKey).toByteArray();
    const auto resolved = bookmark.isEmpty() ? std::nullopt : services_.resolveBookmark(bookmark);
    if (!resolved || !services_.startAccess(resolved->folder)) {
        if (done) done();
        return;
    }
    if (resolved->isStale) {
        // The folder has already been found, so a failure to make the new bookmark only leaves the
        // old one in the settings.
        if (const auto fresh = services_.makeBookmark(resolved->folder)) settings->setValue(folderBookmarkKey, *fresh);
    }
    attach(resolved->folder, std::move(done));
}

std::optional<LibraryModel::Path> LibraryModel::suggestedThemesFolder() const {
    const auto home = services_.homeDirectory();
    if (!home) return std::nullopt;
    const auto folders = Themes::OfficeThemeDiscovery::existingThemesFolders(*home);
    if (folders.empty()) return std::nullopt;
    return folders.front();
}

// Unlike restore, this reports a refused folder as an error. The folder connected before, if there
// is one, then stays in place.
void LibraryModel::connect(const Path& folder, Done done) {
    if (!services_.startAccess(folder)) {
        setLastError(accessRefusedMessage);
        if (done) done();
        return;
    }
    // Without a bookmark the folder stays connected for this run only.
    if (const auto bookmark = services_.makeBookmark(folder))
        openUserDefaults(settingsFile_)->setValue(folderBookmarkKey, *bookmark);
    attach(folder, std::move(done));
}

void LibraryModel::attach(const Path& folder, Done done) {
    setNotifying(this, &LibraryModel::themesFolderChanged, themesFolder_, std::optional(folder));
    // Work already handed to the worker holds its own pointer to the previous store, so replacing
    // library_ does not pull that store away from it.
    library_ = services_.makeStore({Themes::OfficeThemeLocation{folder}, backupsFolder(), true});
    Q_EMIT libraryChanged();
    reload(std::move(done));
}

LibraryModel::Path LibraryModel::backupsFolder() {
    return ThemeLibrary::defaultBackupFolder();
}

// Listing

void LibraryModel::reload(Done done) {
    // With no store, done runs before reload returns instead of from a queued call.
    if (!library_) {
        if (done) done();
        return;
    }
    // The worker fills the listings and the callback reads them afterwards; the queued call
    // between the two keeps them from being touched by both threads at once.
    auto listings = std::make_shared<Listings>();
    const auto store = library_;
    runOnStore(
        [listings](ThemeLibrary& library) {
            // One hop for both: a failing font listing spares the color one.
            listings->fonts = library.fontSchemes();
            // If this throws, the fonts just read are dropped as well, because the callback stores
            // listings only when nothing failed. The lists shown before then stay.
            listings->colors = library.colorSchemes();
        },
        [this, listings, store, done = std::move(done)](std::exception_ptr failure) {
            // A folder connected meanwhile has its own reload on the way.
            if (store == library_) {
                if (failure)
                    setLastError(message(failure));
                else
                    storeListings(*listings);
            }
            // done runs after a failure too, and when another folder has taken over, so it says
            // that the reload is over and not that it worked.
            if (done) done();
        });
}

// Files that could not be read are merged into one list, fonts before colors: two from the font
// listing and one from the color listing give three. Storing also clears the last error, so a
// message that must outlast a reload has to be set after it.
void LibraryModel::storeListings(const Listings& listings) {
    std::vector<Themes::UnreadableSchemeFile> unreadable = listings.fonts.unreadable;
    unreadable.insert(unreadable.end(), listings.colors.unreadable.begin(), listings.colors.unreadable.end());
    setNotifying(this, &LibraryModel::fontSchemesChanged, fontSchemes_, listings.fonts.schemes);
    setNotifying(this, &LibraryModel::colorSchemesChanged, colorSchemes_, listings.colors.schemes);
    setNotifying(this, &LibraryModel::unreadableChanged, unreadable_, std::move(unreadable));
    setLastError(std::nullopt);
}

// Writing

void LibraryModel::runOnStore(std::function<void(ThemeLibrary&)> work, std::function<void(std::exception_ptr)> back) {
    QPointer<LibraryModel> model(this);
    worker_.submit([model, store = library_, work = std::move(work), back = std::move(back)]() mutable {
        std::exception_ptr failure;
        try {
            work(*store);
        } catch (...) {
            // The exception is kept as a pointer so that it can cross to the other thread and be
            // turned into a message there.
            failure = std::current_exception();
        }
        auto* application = QCoreApplication::instance();
        if (!application) return;
        // The call is addressed to the application object because the model may be gone by now.
        // Whether it still exists is checked only on arrival, which also protects the callbacks
        // that capture a plain this.
        QMetaObject::invokeMethod(
            application,
            [model, back = std::move(back), failure] {
                if (model) back(failure);
            },
            Qt::QueuedConnection);
    });
}

// Runs a write and reports through finished whether it succeeded. item is the existing file the
// write is about, if there is one; it lets a failure caused by a vanished file be told apart from
// others.
void LibraryModel::performOnStore(std::function<void(ThemeLibrary&)> work, std::function<void(bool)> finished,
                                  std::optional<Path> item) {
    if (!library_) {
        setLastError(notConnectedMessage);
        finished(false);
        return;
    }
    runOnStore(std::move(work), [this, finished = std::move(finished), item](std::exception_ptr failure) {
        // Whichever step of the store met the absence (backup, copy, move), the file is gone. The row
        // goes with a fresh listing, which clears the last error, so the sentence comes after it.
        if (failure && item && isMissingFile(*item)) {
            // The reload calls back whether or not it succeeds, so finished is reached and the
            // sentence replaces whatever message the reload left.
            reload([this, sentence = missingItemMessage(*item), finished] {
                setLastError(sentence);
                finished(false);
            });
            return;
        }
        if (failure) {
            setLastError(message(failure));
            finished(false);
            return;
        }
        // Set before the reload, so a listing that fails afterwards does not hide that the folder
        // was changed.
        setNotifying(this, &LibraryModel::hasUnpropagatedChangesChanged, hasUnpropagatedChanges_, true);
        // True stands for the write alone: a failed listing sets the last error but does not turn
        // the result into false.
        reload([finished] { finished(true); });
    });
}

void LibraryModel::saveFontScheme(const Themes::ThemeFontScheme& scheme, const std::string& displayName,
                                  Completion<Path> done) {
    // The lambda copies the scheme and the name, because the caller's references may be gone when
    // the worker gets to it. The same holds for the writes below.
    perform<Path>([=](ThemeLibrary& store) { return store.saveFontScheme(scheme, displayName); }, std::move(done));
}

void LibraryModel::saveColorScheme(const Themes::ThemeColorScheme& scheme, const std::string& displayName,
                                   Completion<Path> done) {
    perform<Path>([=](ThemeLibrary& store) { return store.saveColorScheme(scheme, displayName); }, std::move(done));
}

void LibraryModel::updateFontScheme(const Path& file, const Themes::ThemeFontScheme& scheme,
                                    Completion<std::optional<Path>> done) {
    // The file is handed over a second time as the item, so that its absence is reported as a file
    // gone from the folder.
    perform<std::optional<Path>>([=](ThemeLibrary& store) { return store.updateFontScheme(file, scheme); },
                                 std::move(done), file);
}

void LibraryModel::updateColorScheme(const Path& file, const Themes::ThemeColorScheme& scheme,
                                     Completion<std::optional<Path>> done) {
    perform<std::optional<Path>>([=](ThemeLibrary& store) { return store.updateColorScheme(file, scheme); },
                                 std::move(done), file);
}

void LibraryModel::deleteScheme(const Path& file, Completion<std::optional<Path>> done) {
    perform<std::optional<Path>>([=](ThemeLibrary& store) { return store.deleteScheme(file); }, std::move(done), file);
}

void LibraryModel::duplicate(const Path& file, Completion<Path> done) {
    perform<Path>([=](ThemeLibrary& store) { return store.duplicate(file); }, std::move(done), file);
}

void LibraryModel::rename(const Path& file, const std::string& newName, Completion<Path> done) {
    perform<Path>([=](ThemeLibrary& store) { return store.rename(file, newName); }, std::move(done), file);
}

void LibraryModel::importScheme(const Path& source, ThemeLibrary::SchemeKind kind, Completion<Path> done) {
    // The source is not passed as an item: if it is missing, the failure goes through message()
    // instead of being described as gone from the themes folder.
    perform<Path>([=](ThemeLibrary& store) { return store.importScheme(source, kind); }, std::move(done));
}

// Installing and naming

bool LibraryModel::showsName(std::string_view name) const {
    auto matches = [name](const auto& stored) { return Platform::canonicallyEqual(stored.displayName, name); };
    return std::any_of(fontSchemes_.begin(), fontSchemes_.end(), matches) ||
           std::any_of(colorSchemes_.begin(), colorSchemes_.end(), matches);
}

// Writes a design as a font scheme and then a color scheme under the same name, starting the
// second only when the first has succeeded. done hears true once both are written.
void LibraryModel::install(const Themes::ThemeDesign& design, std::function<void(bool)> done) {
    auto finish = [done = std::move(done)](bool installed) {
        if (done) done(installed);
    };
    // The name must be free in both lists, since it is about to be used in both.
    if (showsName(design.name)) {
        setLastError(nameTakenMessage);
        finish(false);
        return;
    }
    // Completions run only while the model exists, so `this` is safe in them.
    saveFontScheme(design.fonts, design.name,
                   [this, colors = design.colors, name = design.name, finish](std::optional<Path> fonts) {
                       // The failed write has already set the last error, so only the result is
                       // passed on.
                       if (!fonts) return finish(false);
                       saveColorScheme(colors, name, [this, finish](std::optional<Path> written) {
                           if (!written) return finish(false);
                           setInfoMessage(installedMessage);
                           finish(true);
                       });
                   });
}

std::string LibraryModel::uniqueSchemeName(const std::string& baseName) const {
    std::set<std::string> taken;
    // Names are compared in composed form, so an accented letter stored as one code point equals
    // the same letter stored as a base and a combining mark.
    for (const auto& stored : fontSchemes_) taken.insert(Platform::toNFC(stored.displayName));
    for (const auto& stored : colorSchemes_) taken.insert(Platform::toNFC(stored.displayName));
    if (!taken.contains(Platform::toNFC(baseName))) return baseName;
    // With "Blue" and "Blue 2" taken, the counter passes 2 and returns "Blue 3". The taken names
    // are finite, so the loop ends.
    for (std::size_t counter = 2;; ++counter) {
        std::string candidate = baseName + " " + std::to_string(counter);
        if (!taken.contains(Platform::toNFC(candidate))) return candidate;
    }
}

// Messages

std::string LibraryModel::message(const std::exception& error) {
    const auto* themeError = dynamic_cast<const PresentationThemeError*>(&error);
    if (!themeError) return userMessage(error);
    using Kind = PresentationThemeError::Kind;
    switch (themeError->kind()) {
        case Kind::invalidPackage:
        case Kind::validationFailed:
        case Kind::writeFailed:
            return themeError->detail();
        case Kind::invalidTheme:
            return themeError->part() + ": " + themeError->detail();
        case Kind::themeFolderUnavailable:
            return folderUnavailableMessage;
        // Our own sentences where the error's text form, or the XML parser's, would reach the alert.
        case Kind::malformedXML:
            return "The scheme file \u201C" + themeError->part() +
                   "\u201D is not well-formed XML, so it could not be read.";
        case Kind::unsupportedFormat:
            return "This file is not a theme font or theme color scheme the library can use.";
        case Kind::permissionDenied:
            return "Tavolin is not allowed to change this file or folder. Check its permissions, then try again.";
        // These kinds use the general message below. Naming them instead of writing a default lets
        // the compiler warn when a new kind is not handled.
        case Kind::legacyBinaryPresentation:
        case Kind::encryptedPresentation:
        case Kind::unsupportedForWriting:
            break;
    }
    return userMessage(error);
}

std::string LibraryModel::missingItemMessage(const Path& item) {
    return "\u201C" + item.filename().string() +
           "\u201D is no longer in the themes folder. It may have been moved, renamed or deleted outside Tavolin; "
           "the list now shows the folder as it is.";
}

std::string LibraryModel::message(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to look inside an exception pointer. A null pointer, or something
        // not derived from std::exception, ends up at the general message after the try block.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return message(caught);
    } catch (...) {
    }
    return userMessage(error);
}

}  // namespace Tavolin
