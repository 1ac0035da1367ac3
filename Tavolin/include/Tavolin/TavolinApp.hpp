#pragma once
// The application: the six models that live for the whole run, created once
// and never replaced, and the start-up work that loads the saved brand themes
// and lists the template collection.
#include <QObject>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

#include <Tavolin/AssetLibraryModel.hpp>
#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/StudioModel.hpp>

namespace Tavolin {

class TavolinApp : public QObject {
    Q_OBJECT

public:
    explicit TavolinApp(QObject* parent = nullptr);
    /// Tests give the inspector their own engine, and the settings, studio and collection their own folder.
    TavolinApp(InspectionServices services, std::filesystem::path dataFolder, QObject* parent = nullptr);

    LibraryModel& libraryModel() { return libraryModel_; }
    StudioModel& studioModel() { return studioModel_; }
    InspectorModel& inspectorModel() { return inspectorModel_; }
    RepairModel& repairModel() { return repairModel_; }
    AssetLibraryModel& assetLibrary() { return assetLibrary_; }
    CommandRelay& commandRelay() { return commandRelay_; }

    /// The settings file tests gave; absent for the user's own defaults.
    const std::optional<QString>& settingsFile() const { return settingsFile_; }

    /// Run when the window's content is first shown: the saved brand themes, then the collection.
    void startUp();

    /// Names the organisation, the application and its version, so the user's settings live
    /// in "~/.config/Tavolin/".
    static void nameApplication();

    /// The folder the open and save panels start in: the one last used, else the home folder.
    std::filesystem::path lastUsedFolder() const;
    /// Remembers the folder of a file the user chose, for the next panel and the next run.
    void rememberFolderOf(const std::filesystem::path& file);

    /// The window's size and place when it last closed, as the window saved them; empty before then.
    QByteArray windowGeometry() const;
    void rememberWindowGeometry(const QByteArray& geometry);

    /// The presentation named on the command line, as the desktop's "Open with" passes it: the
    /// first argument after the program's name that is no option, a path or a "file:" URL.
    static std::optional<std::filesystem::path> fileToOpen(const QStringList& arguments);

    /// The user-defaults key of the folder last used.
    static constexpr const char* lastUsedFolderKey = "lastUsedFolder";
    /// The user-defaults key of the window's size and place.
    static constexpr const char* windowGeometryKey = "windowGeometry";

private:
    std::optional<QString> settingsFile_;
    LibraryModel libraryModel_;
    StudioModel studioModel_;
    InspectorModel inspectorModel_;
    RepairModel repairModel_;
    AssetLibraryModel assetLibrary_;
    CommandRelay commandRelay_;
};

}  // namespace Tavolin
