#include <Tavolin/LibraryModel.hpp>

namespace Tavolin {

LibraryModel::LibraryModel(QObject* parent) : QObject(parent) {}

void LibraryModel::setLastError(std::optional<std::string> message) {
    if (lastError_ == message) return;
    lastError_ = std::move(message);
    Q_EMIT lastErrorChanged();
}

void LibraryModel::setInfoMessage(std::optional<std::string> message) {
    if (infoMessage_ == message) return;
    infoMessage_ = std::move(message);
    Q_EMIT infoMessageChanged();
}

void LibraryModel::restore() {}

}  // namespace Tavolin
