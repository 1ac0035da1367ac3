/*
 * Shows a file in the desktop's file manager. reveal asks over D-Bus for the file to be shown in
 * its folder and returns without waiting. If there is no session bus or the call fails, the parent
 * folder is opened instead.
 */
#include <Tavolin/DesktopFiles.hpp>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Tavolin::DesktopFiles {

namespace {

QUrl fileURL(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

void openFolderOf(const std::filesystem::path& file) {
    QDesktopServices::openUrl(fileURL(file.parent_path()));
}

}  // namespace

// org.freedesktop.FileManager1.ShowItems(as uris, s startupId), answered without holding up the window.
void reveal(const std::filesystem::path& file) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(file);
        return;
    }
    auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                               "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{fileURL(file).toString(QUrl::FullyEncoded)} << QString();
    // The timeout is in milliseconds, so a file manager that stays silent for five seconds counts
    // as an error and the folder opens then.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    // The path is captured by value because the answer comes after reveal has returned.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [file](QDBusPendingCallWatcher* answered) {
        if (answered->isError()) openFolderOf(file);
        // The watcher has no parent and must be freed here, later instead of at once because it is
        // still emitting its signal.
        answered->deleteLater();
    });
}

}  // namespace Tavolin::DesktopFiles
