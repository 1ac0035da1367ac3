/*
 * Ties the application's models to one data folder and settings file, and remembers the last used
 * folder and window geometry between runs. The constructor only sets the models up; startUp reads
 * the saved designs and the asset collection. It also picks the file to open from the command
 * line.
 */
#include <Tavolin/TavolinApp.hpp>

#include <Tavolin/UserDefaults.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <system_error>

namespace Tavolin {

TavolinApp::TavolinApp(QObject* parent) : QObject(parent) {}

// libraryModel_ is built from settingsFile_, so settingsFile_ must be declared before it: members
// are initialised in declaration order.
TavolinApp::TavolinApp(InspectionServices services, std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent),
      settingsFile_(QString::fromStdString((dataFolder / "Tavolin.conf").string())),
      libraryModel_(settingsFile_),
      studioModel_(dataFolder),
      inspectorModel_(std::move(services)),
      assetLibrary_(dataFolder / "Office Assets") {}

void TavolinApp::startUp() {
    // The workers start now rather than at the first open, where starting them would hold the
    // window up.
    Platform::ThreadPool::shared();
    studioModel_.load();
    assetLibrary_.reload();
}

// Qt derives default settings and data locations from these names, so set them before anything
// asks for such a location.
void TavolinApp::nameApplication() {
    QCoreApplication::setOrganizationName("Tavolin");
    QCoreApplication::setApplicationName("Tavolin");
    QCoreApplication::setApplicationVersion(TAVOLIN_VERSION);
}

// The remembered folder may have been deleted or unmounted since, so it is checked each time, with
// the home folder as fallback.
std::filesystem::path TavolinApp::lastUsedFolder() const {
    const QString remembered = openUserDefaults(settingsFile_)->value(lastUsedFolderKey).toString();
    std::error_code error;
    if (!remembered.isEmpty() && std::filesystem::is_directory(remembered.toStdString(), error))
        return remembered.toStdString();
    return QDir::homePath().toStdString();
}

// Writing the settings waits for the disk, so the same folder again writes nothing.
void TavolinApp::rememberFolderOf(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    // A bare file name such as "deck.pptx" has no parent path, and so no folder to remember.
    if (folder.empty()) return;
    const auto settings = openUserDefaults(settingsFile_);
    const QString remembered = QString::fromStdString(folder.string());
    if (settings->value(lastUsedFolderKey).toString() != remembered) settings->setValue(lastUsedFolderKey, remembered);
}

QByteArray TavolinApp::windowGeometry() const {
    return openUserDefaults(settingsFile_)->value(windowGeometryKey).toByteArray();
}

void TavolinApp::rememberWindowGeometry(const QByteArray& geometry) {
    openUserDefaults(settingsFile_)->setValue(windowGeometryKey, geometry);
}

// Returns the first argument after the program name that is neither empty nor an option, without
// checking that the file exists.
std::optional<std::filesystem::path> TavolinApp::fileToOpen(const QStringList& arguments) {
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument.isEmpty() || argument.startsWith(u'-')) continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        std::error_code error;
        const auto absolute = std::filesystem::absolute(path.toStdString(), error);
        // If the path cannot be made absolute, it is passed on as typed.
        return error ? std::filesystem::path(path.toStdString()) : absolute;
    }
    return std::nullopt;
}

}  // namespace Tavolin
