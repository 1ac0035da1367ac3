#include <Tavolin/presentation/PresentationSource.hpp>

#include <Tavolin/ChangeNotification.hpp>

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace Tavolin {

PresentationSource::PresentationSource(InspectorModel& model, CommandRelay& relay, RepairModel& repair, QObject* parent)
    : QObject(parent), model_(model), relay_(relay), repair_(repair) {
    connect(&relay_, &CommandRelay::openRequestsChanged, this, &PresentationSource::showImporter);
    connect(&relay_, &CommandRelay::closeRequestsChanged, this, [this] { request(std::nullopt); });
}

void PresentationSource::setShowsImporter(bool shows) {
    setNotifying(this, &PresentationSource::showsImporterChanged, showsImporter_, shows);
}

void PresentationSource::setConfirmDiscard(bool confirm) {
    setNotifying(this, &PresentationSource::confirmDiscardChanged, confirmDiscard_, confirm);
}

void PresentationSource::showImporter() {
    setShowsImporter(true);
}

void PresentationSource::importerClosed() {
    setShowsImporter(false);
}

void PresentationSource::request(std::optional<std::filesystem::path> url) {
    nextURL_ = std::move(url);
    if (repair_.holdsUnsavedChanges()) {
        setConfirmDiscard(true);
        return;
    }
    switchToNextURL();
}

void PresentationSource::switchToNextURL() {
    const auto target = std::exchange(nextURL_, std::nullopt);
    if (!target) {
        model_.reset();
        repair_.reset();
        relay_.setSelection(SidebarSelection::home);
        return;
    }
    model_.open(*target);
}

void PresentationSource::discard() {
    setConfirmDiscard(false);
    switchToNextURL();
}

void PresentationSource::keepEditing() {
    nextURL_.reset();
    setConfirmDiscard(false);
}

std::optional<std::filesystem::path> PresentationSource::presentationIn(const QList<QUrl>& urls) {
    static constexpr std::array<const char*, 4> extensions = {"pptx", "pptm", "potx", "potm"};
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString local = url.toLocalFile();
        const QString suffix = QFileInfo(local).suffix().toLower();
        if (std::any_of(extensions.begin(), extensions.end(), [&](const char* known) { return suffix == known; }))
            return std::filesystem::path(local.toStdString());
    }
    return std::nullopt;
}

bool PresentationSource::drop(const QList<QUrl>& urls) {
    auto file = presentationIn(urls);
    if (!file) return false;
    request(std::move(file));
    return true;
}

}  // namespace Tavolin
