#pragma once
// The Office theme library. Only the messages the window shows and the
// reconnection of the themes folder at start-up exist so far; the theme
// library pages build the rest.
#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace Tavolin {

class LibraryModel : public QObject {
    Q_OBJECT

public:
    /// The user-defaults key of the remembered themes folder.
    static constexpr const char* folderBookmarkKey = "OfficeThemesFolderBookmark";

    /// Tests give their own settings file; the app uses the user's defaults.
    explicit LibraryModel(std::optional<QString> settingsFile = std::nullopt, QObject* parent = nullptr);

    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::optional<std::string>& infoMessage() const { return infoMessage_; }
    void setLastError(std::optional<std::string> message);
    void setInfoMessage(std::optional<std::string> message);
    /// The connected Office themes folder; absent until one is chosen or restored.
    const std::optional<std::filesystem::path>& themesFolder() const { return themesFolder_; }

    /// Reconnects the themes folder remembered from an earlier run. The
    /// remembered form is the folder's canonical path: one that no longer
    /// resolves is ignored, one that resolves elsewhere is stored afresh.
    void restore();

Q_SIGNALS:
    void lastErrorChanged();
    void infoMessageChanged();
    void themesFolderChanged();

private:
    std::optional<QString> settingsFile_;
    std::optional<std::string> lastError_;
    std::optional<std::string> infoMessage_;
    std::optional<std::filesystem::path> themesFolder_;
};

}  // namespace Tavolin
