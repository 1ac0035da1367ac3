#include <Tavolin/library/SchemeEditorState.hpp>

#include <Tavolin/ChangeNotification.hpp>

#include <Platform/Text.hpp>

#include <QPointer>

namespace Tavolin {

bool isSavableSchemeName(std::string_view displayName) {
    return !Platform::trimmingBlanks(displayName).empty();
}

SchemeEditorState::SchemeEditorState(std::string displayName, QObject* parent)
    : QObject(parent), displayName_(std::move(displayName)) {}

void SchemeEditorState::setDisplayName(std::string displayName) {
    setNotifying(this, &SchemeEditorState::displayNameChanged, displayName_, std::move(displayName));
}

bool SchemeEditorState::canSave() const {
    return isSavableSchemeName(displayName_) && !isSaving_;
}

void SchemeEditorState::cancel() {
    Q_EMIT closeRequested();
}

void SchemeEditorState::runSave(const std::function<void(Reply)>& start) {
    if (!canSave()) return;
    setSaving(true);
    QPointer<SchemeEditorState> self(this);
    start([self](bool stored) {
        if (!self) return;
        if (stored) Q_EMIT self->closeRequested();
        self->setSaving(false);
    });
}

void SchemeEditorState::setSaving(bool saving) {
    setNotifying(this, &SchemeEditorState::isSavingChanged, isSaving_, saving);
}

}  // namespace Tavolin
