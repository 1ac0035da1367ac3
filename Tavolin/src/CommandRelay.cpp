#include <Tavolin/CommandRelay.hpp>

#include <Platform/Identity.hpp>

namespace Tavolin {

namespace {

template <class T>
bool assign(T& member, T value) {
    if (member == value) return false;
    member = std::move(value);
    return true;
}

}  // namespace

CommandRelay::CommandRelay(QObject* parent) : QObject(parent), creationID_(Platform::makeUUID()) {}

void CommandRelay::setSelection(std::optional<SidebarSelection> selection) {
    if (assign(selection_, selection)) Q_EMIT selectionChanged();
}
void CommandRelay::setEditor(std::optional<TypographyEditor> editor) {
    if (assign(editor_, editor)) Q_EMIT editorChanged();
}
void CommandRelay::setSourceFont(std::optional<std::string> font) {
    if (assign(sourceFont_, std::move(font))) Q_EMIT sourceFontChanged();
}
void CommandRelay::setDocumentOpen(bool open) {
    if (assign(documentOpen_, open)) Q_EMIT documentOpenChanged();
}
void CommandRelay::setRepairPage(RepairPage page) {
    if (assign(repairPage_, page)) Q_EMIT repairPageChanged();
}
void CommandRelay::setCreationTarget(std::optional<SidebarSelection> target) {
    if (assign(creationTarget_, target)) Q_EMIT creationTargetChanged();
}
void CommandRelay::setCreationID(std::string identifier) {
    if (assign(creationID_, std::move(identifier))) Q_EMIT creationIDChanged();
}

void CommandRelay::requestOpen() {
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
    if (documentOpen_)
        setEditor(editor);
    else
        requestOpen();
}

}  // namespace Tavolin
