#pragma once
// Office's theme library as the pages see it: the connected themes folder, the
// font and color schemes listed from its "Theme Fonts" and "Theme Colors", the
// files that could not be read, and the outcome of every library operation as
// one sentence (lastError, or infoMessage after an install).
//
// The model lives on the GUI thread and does no file work itself. The folder's
// ThemeLibrary store does it on one worker thread of the model's own, one call
// at a time in the order asked; each result comes back to the GUI thread
// before the model changes. Operations never throw: every failure ends as a
// sentence in lastError. An asynchronous operation takes an optional
// completion that runs on the GUI thread once the model has changed (at once
// when nothing had to run); a destroyed model runs no completion.
//
// Setters notify only when the value changes; a new store always notifies.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Tasks.hpp>
#include <Tavolin/FolderBookmark.hpp>
#include <Themes/StoredScheme.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeDesign.hpp>
#include <Themes/ThemeFontScheme.hpp>
#include <Themes/ThemeLibrary.hpp>
#include <Themes/UnreadableSchemeFile.hpp>

namespace Tavolin {

/// The system calls the model makes; tests substitute their own.
struct LibraryServices {
    std::function<std::shared_ptr<Themes::ThemeLibrary>(const Themes::ThemeLibrary::Configuration&)> makeStore;
    std::function<std::optional<QByteArray>(const std::filesystem::path& folder)> makeBookmark;
    std::function<std::optional<FolderBookmark::Resolution>(const QByteArray& data)> resolveBookmark;
    std::function<bool(const std::filesystem::path& folder)> startAccess;
    /// The current user's home folder, if it can be found.
    std::function<std::optional<std::filesystem::path>()> homeDirectory;

    /// The real store, bookmarks and user database.
    static LibraryServices platform();
};

class LibraryModel : public QObject {
    Q_OBJECT

public:
    /// The user-defaults key of the remembered themes folder.
    static constexpr const char* folderBookmarkKey = "OfficeThemesFolderBookmark";

    static constexpr const char* notConnectedMessage = "Connect the Office Library first.";
    static constexpr const char* accessRefusedMessage = "Access to the selected folder was not granted.";
    static constexpr const char* nameTakenMessage = "A scheme with this name already exists in the library.";
    static constexpr const char* installedMessage = "Installed. Restart PowerPoint to see it in the menus.";
    static constexpr const char* folderUnavailableMessage = "The themes folder is not accessible.";

    /// Receives the operation's result, or none after a failure.
    template <class T>
    using Completion = std::function<void(std::optional<T>)>;
    using Done = std::function<void()>;
    using Path = std::filesystem::path;

    /// Tests give their own settings file; the app uses the user's defaults.
    explicit LibraryModel(std::optional<QString> settingsFile = std::nullopt, QObject* parent = nullptr);
    LibraryModel(LibraryServices services, std::optional<QString> settingsFile, QObject* parent = nullptr);
    /// Waits for the store call running, and those queued, to end.
    ~LibraryModel() override;

    /// The connected Office themes folder; absent until one is chosen or restored.
    const std::optional<Path>& themesFolder() const { return themesFolder_; }
    /// The store of the connected folder; the model is connected exactly while there is one.
    const std::shared_ptr<Themes::ThemeLibrary>& library() const { return library_; }
    bool isConnected() const { return library_ != nullptr; }
    /// The readable files of "Theme Fonts" and "Theme Colors", in the store's order.
    const std::vector<Themes::StoredScheme<Themes::ThemeFontScheme>>& fontSchemes() const { return fontSchemes_; }
    const std::vector<Themes::StoredScheme<Themes::ThemeColorScheme>>& colorSchemes() const { return colorSchemes_; }
    /// The files neither folder could read, those of "Theme Fonts" first.
    const std::vector<Themes::UnreadableSchemeFile>& unreadable() const { return unreadable_; }
    /// True from the first successful write of this run on; PowerPoint shows changes after a restart.
    bool hasUnpropagatedChanges() const { return hasUnpropagatedChanges_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::optional<std::string>& infoMessage() const { return infoMessage_; }

    /// Cleared by the window's alerts.
    void setLastError(std::optional<std::string> message);
    void setInfoMessage(std::optional<std::string> message);

    /// Reconnects the themes folder remembered from an earlier run, refreshing
    /// a stale record. Reports nothing when there is none, it no longer
    /// resolves or the folder cannot be used; only the listing may fail.
    void restore(Done done = {});
    /// The folder the folder picker opens at: the first of Office's usual
    /// themes folders under the user's home that exists.
    std::optional<Path> suggestedThemesFolder() const;
    /// Connects a folder the user chose and remembers it for later runs.
    void connect(const Path& folder, Done done = {});
    /// Makes the folder the library's, with a new store, and lists it. Any
    /// folder is accepted; missing scheme folders list as empty.
    void attach(const Path& folder, Done done = {});
    /// Lists both scheme folders again; a failure keeps all three lists.
    void reload(Done done = {});

    /// Writes a new scheme file named after the display name; its path.
    void saveFontScheme(const Themes::ThemeFontScheme& scheme, const std::string& displayName,
                        Completion<Path> done = {});
    void saveColorScheme(const Themes::ThemeColorScheme& scheme, const std::string& displayName,
                         Completion<Path> done = {});

    /// Runs one store operation on the worker. When it succeeds the library
    /// counts as changed and is listed again before `done` hears the result.
    /// An operation on a listed `item` whose file has vanished fails with
    /// missingItemMessage(), after a listing without it.
    template <class T>
    void perform(std::function<T(Themes::ThemeLibrary&)> operation, Completion<T> done = {},
                 std::optional<Path> item = std::nullopt) {
        auto result = std::make_shared<std::optional<T>>();
        performOnStore([operation = std::move(operation),
                        result](Themes::ThemeLibrary& store) { result->emplace(operation(store)); },
                       [result, done = std::move(done)](bool succeeded) {
                           if (!done) return;
                           done(succeeded ? std::move(*result) : std::nullopt);
                       },
                       std::move(item));
    }

    /// Replace a scheme file's content; the result is the backup made, if any.
    void updateFontScheme(const Path& file, const Themes::ThemeFontScheme& scheme,
                          Completion<std::optional<Path>> done = {});
    void updateColorScheme(const Path& file, const Themes::ThemeColorScheme& scheme,
                           Completion<std::optional<Path>> done = {});
    /// Backs the file up and moves it to the Trash; the result is the backup made, if any.
    void deleteScheme(const Path& file, Completion<std::optional<Path>> done = {});
    /// Copies the file beside itself; the copy's path.
    void duplicate(const Path& file, Completion<Path> done = {});
    /// Gives the file a new name (without extension); its new path.
    void rename(const Path& file, const std::string& newName, Completion<Path> done = {});
    /// Copies an outside scheme file into the kind's folder; the new path.
    void importScheme(const Path& source, Themes::ThemeLibrary::SchemeKind kind, Completion<Path> done = {});

    /// Saves a brand theme as a font scheme and a color scheme under its
    /// name; true when both were written. A font scheme written before the
    /// color scheme failed stays.
    void install(const Themes::ThemeDesign& design, std::function<void(bool)> done = {});
    /// The base name, or the base name and " 2", " 3", ... when a listed scheme shows it.
    std::string uniqueSchemeName(const std::string& baseName) const;

    /// The sentence for a listed scheme file that is no longer there.
    static std::string missingItemMessage(const Path& item);
    /// The sentence for a failure of the library.
    static std::string message(const std::exception& error);
    static std::string message(const std::exception_ptr& error);
    /// "Theme Library Backups" in the app's data folder; not created here.
    static Path backupsFolder();

Q_SIGNALS:
    void themesFolderChanged();
    void libraryChanged();
    void fontSchemesChanged();
    void colorSchemesChanged();
    void unreadableChanged();
    void hasUnpropagatedChangesChanged();
    void lastErrorChanged();
    void infoMessageChanged();

private:
    using Signal = void (LibraryModel::*)();
    struct Listings;

    /// Runs `work` with the current store on the worker; `back` gets its
    /// failure, or none, on the GUI thread.
    void runOnStore(std::function<void(Themes::ThemeLibrary&)> work, std::function<void(std::exception_ptr)> back);
    /// The reporting shared by the saves and every performed operation.
    void performOnStore(std::function<void(Themes::ThemeLibrary&)> work, std::function<void(bool)> finished,
                        std::optional<Path> item = std::nullopt);
    void storeListings(const Listings& listings);
    bool showsName(std::string_view name) const;

    LibraryServices services_;
    std::optional<QString> settingsFile_;
    std::optional<Path> themesFolder_;
    std::shared_ptr<Themes::ThemeLibrary> library_;
    std::vector<Themes::StoredScheme<Themes::ThemeFontScheme>> fontSchemes_;
    std::vector<Themes::StoredScheme<Themes::ThemeColorScheme>> colorSchemes_;
    std::vector<Themes::UnreadableSchemeFile> unreadable_;
    bool hasUnpropagatedChanges_ = false;
    std::optional<std::string> lastError_;
    std::optional<std::string> infoMessage_;
    /// The store's one worker: a single thread runs its calls first in, first out.
    Platform::ThreadPool worker_{1};
};

}  // namespace Tavolin
