#include <Tavolin/LibraryModel.hpp>

#include <QSettings>

#include <Tavolin/ChangeNotification.hpp>

#include <memory>
#include <system_error>

namespace Tavolin {

namespace {

std::unique_ptr<QSettings> openSettings(const std::optional<QString>& file) {
    if (file) return std::make_unique<QSettings>(*file, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

}  // namespace

LibraryModel::LibraryModel(std::optional<QString> settingsFile, QObject* parent)
    : QObject(parent), settingsFile_(std::move(settingsFile)) {}

void LibraryModel::setLastError(std::optional<std::string> message) {
    setNotifying(this, &LibraryModel::lastErrorChanged, lastError_, std::move(message));
}

void LibraryModel::setInfoMessage(std::optional<std::string> message) {
    setNotifying(this, &LibraryModel::infoMessageChanged, infoMessage_, std::move(message));
}

void LibraryModel::restore() {
    auto settings = openSettings(settingsFile_);
    const QByteArray bookmark = settings->value(folderBookmarkKey).toByteArray();
    if (bookmark.isEmpty()) return;
    const std::filesystem::path remembered(bookmark.toStdString());
    std::error_code unresolved;
    const auto folder = std::filesystem::canonical(remembered, unresolved);
    if (unresolved || !std::filesystem::is_directory(folder, unresolved)) return;
    if (folder != remembered) settings->setValue(folderBookmarkKey, QByteArray::fromStdString(folder.string()));
    setNotifying(this, &LibraryModel::themesFolderChanged, themesFolder_, std::optional(folder));
}

}  // namespace Tavolin
