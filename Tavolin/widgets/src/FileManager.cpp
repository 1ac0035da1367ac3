#include <TavolinWidgets/FileManager.hpp>

#include <Tavolin/DesktopFiles.hpp>

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace TavolinWidgets {

namespace {

QString native(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

void revealInFileManager(const std::filesystem::path& file) {
    Tavolin::DesktopFiles::reveal(file);
}

std::optional<std::filesystem::path> applicationFor(const QString& identity) {
    const QString entry = identity + ".desktop";
    for (const auto& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        if (QDir dir(folder); dir.exists(entry)) return dir.filePath(entry).toStdString();
    return std::nullopt;
}

void openWithApplication(const std::filesystem::path& file, const std::filesystem::path& application) {
    // gio reads the desktop entry's own command line; the file goes in as one argument, never through a shell.
    QProcess::startDetached("gio", {"launch", native(application), native(file)});
}

}  // namespace TavolinWidgets
