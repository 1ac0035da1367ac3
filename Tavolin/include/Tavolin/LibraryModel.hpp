#pragma once
// The Office theme library. Only the messages the window shows and the
// reconnection at start-up exist so far; the theme library pages build the rest.
#include <QObject>

#include <optional>
#include <string>

namespace Tavolin {

class LibraryModel : public QObject {
    Q_OBJECT

public:
    explicit LibraryModel(QObject* parent = nullptr);

    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::optional<std::string>& infoMessage() const { return infoMessage_; }
    void setLastError(std::optional<std::string> message);
    void setInfoMessage(std::optional<std::string> message);

    /// Reconnects the theme folder remembered from an earlier run; nothing is remembered yet.
    void restore();

Q_SIGNALS:
    void lastErrorChanged();
    void infoMessageChanged();

private:
    std::optional<std::string> lastError_;
    std::optional<std::string> infoMessage_;
};

}  // namespace Tavolin
