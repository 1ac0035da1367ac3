/*
 * Holds the window state that several parts share and passes commands between them as Qt signals.
 * The setters hand the field, its signal and the new value to setNotifying. Requests are counters
 * instead of flags, so two equal requests in a row are still two changes that a listener can tell
 * apart.
 */
#include <Tavolin/CommandRelay.hpp>

#include <Platform/Identity.hpp>
#include <Tavolin/ChangeNotification.hpp>

namespace Tavolin {

CommandRelay::CommandRelay(QObject* parent) : QObject(parent), creationID_(Platform::makeUUID()) {}

void CommandRelay::setSelection(std::optional<SidebarSelection> selection) {
    setNotifying(this, &CommandRelay::selectionChanged, selection_, selection);
}
void CommandRelay::setEditor(std::optional<TypographyEditor> editor) {
    setNotifying(this, &CommandRelay::editorChanged, editor_, editor);
}
void CommandRelay::setSourceFont(std::optional<std::string> font) {
    setNotifying(this, &CommandRelay::sourceFontChanged, sourceFont_, std::move(font));
}
void CommandRelay::setDocumentOpen(bool open) {
    setNotifying(this, &CommandRelay::documentOpenChanged, documentOpen_, open);
}
void CommandRelay::setRepairPage(RepairPage page) {
    setNotifying(this, &CommandRelay::repairPageChanged, repairPage_, page);
}
void CommandRelay::setCreationTarget(std::optional<SidebarSelection> target) {
    setNotifying(this, &CommandRelay::creationTargetChanged, creationTarget_, target);
}
void CommandRelay::setCreationID(std::string identifier) {
    setNotifying(this, &CommandRelay::creationIDChanged, creationID_, std::move(identifier));
}

void CommandRelay::requestOpen() {
    // The counter rises before the signal, so a slot that reads it sees the new number.
    ++openRequests_;
    Q_EMIT openRequestsChanged();
}
void CommandRelay::requestPreview() {
    ++previewRequests_;
    Q_EMIT previewRequestsChanged();
}
void CommandRelay::requestSave() {
    ++saveRequests_;
    Q_EMIT saveRequestsChanged();
}
void CommandRelay::requestClose() {
    ++closeRequests_;
    Q_EMIT closeRequestsChanged();
}

void CommandRelay::showEditor(TypographyEditor editor) {
    // With no document open the editor is not remembered. The call only asks for a document, and
    // showEditor must be called again once one is open.
    if (documentOpen_)
        setEditor(editor);
    else
        requestOpen();
}

}  // namespace Tavolin
