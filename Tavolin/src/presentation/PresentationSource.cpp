/*
 * Controls which presentation is open, and puts a question in between when unsaved work is held.
 * Opening, closing and dropping all go through request(), which records the target and either
 * switches at once or raises the question; discard() then carries on with what was recorded and
 * keepEditing() forgets it. Quitting shares the same question, and a flag tells discard() which of
 * the two it is answering.
 */
#include <Tavolin/presentation/PresentationSource.hpp>

#include <Tavolin/ChangeNotification.hpp>

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace Tavolin {

PresentationSource::PresentationSource(InspectorModel& model, CommandRelay& relay, UnsavedWork unsavedWork,
                                       QObject* parent)
    : QObject(parent), model_(model), relay_(relay), unsavedWork_(std::move(unsavedWork)) {
    connect(&relay_, &CommandRelay::openRequestsChanged, this, &PresentationSource::showImporter);
    // A close is a request without a target.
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
    // Clears a pending quit, so that answering the question leads to this request and not to
    // quitting.
    quitting_ = false;
    if (unsavedWork_.isHeld()) {
        setConfirmDiscard(true);
        return;
    }
    switchToNextURL();
}

void PresentationSource::switchToNextURL() {
    // Taking the target out leaves nextURL_ empty, so a stale path can't be reused by a later
    // switch.
    const auto target = std::exchange(nextURL_, std::nullopt);
    if (!target) {
        model_.reset();
        unsavedWork_.discard();
        relay_.setSelection(SidebarSelection::home);
        return;
    }
    model_.open(*target);
}

// The latest request wins: a quit while the question is up for an open turns it into the quit's.
bool PresentationSource::mayQuit() {
    if (!unsavedWork_.isHeld()) return true;
    nextURL_.reset();
    quitting_ = true;
    setConfirmDiscard(true);
    return false;
}

void PresentationSource::discard() {
    setConfirmDiscard(false);
    // Reads and clears the flag in one step. When quitting, no switch happens here; whoever
    // receives quitConfirmed carries on.
    if (std::exchange(quitting_, false)) {
        Q_EMIT quitConfirmed();
        return;
    }
    switchToNextURL();
}

void PresentationSource::keepEditing() {
    nextURL_.reset();
    quitting_ = false;
    setConfirmDiscard(false);
}

// Picks the first local file with a known extension and ignores the rest. The suffix is lowercased
// first, so "PPTX" is compared as "pptx".
std::optional<std::filesystem::path> PresentationSource::presentationIn(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString local = url.toLocalFile();
        const std::string suffix = QFileInfo(local).suffix().toLower().toStdString();
        if (std::find(presentationExtensions.begin(), presentationExtensions.end(), suffix) !=
            presentationExtensions.end())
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
