#include <TavolinWidgets/FileManager.hpp>

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#if TAVOLIN_HAS_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace TavolinWidgets {

namespace {

QString native(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

#if TAVOLIN_HAS_QTDBUS
bool showItemsOverDBus(const std::filesystem::path& file) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                               "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(native(file)).toString()} << QString();
    const auto reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
#endif

}  // namespace

void revealInFileManager(const std::filesystem::path& file) {
#if TAVOLIN_HAS_QTDBUS
    if (showItemsOverDBus(file)) return;
#endif
    QDesktopServices::openUrl(QUrl::fromLocalFile(native(file.parent_path())));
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
