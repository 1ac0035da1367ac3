#include <Tavolin/DesktopFiles.hpp>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Tavolin::DesktopFiles {

namespace {

QUrl fileURL(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// org.freedesktop.FileManager1.ShowItems(as uris, s startupId), answered before we go on.
bool showItems(const std::filesystem::path& file) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                               "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{fileURL(file).toString(QUrl::FullyEncoded)} << QString();
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void reveal(const std::filesystem::path& file) {
    if (showItems(file)) return;
    QDesktopServices::openUrl(fileURL(file.parent_path()));
}

}  // namespace Tavolin::DesktopFiles
