#pragma once
// How menu commands and pages reach one another: the page shown, the sheet
// shown, and request counters that only grow by one. Every setter notifies
// only when the value changes; every increment notifies.
#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

#include <Tavolin/RepairPage.hpp>
#include <Tavolin/SidebarSelection.hpp>

namespace Tavolin {

class CommandRelay : public QObject {
    Q_OBJECT

public:
    explicit CommandRelay(QObject* parent = nullptr);

    std::optional<SidebarSelection> selection() const { return selection_; }
    std::optional<TypographyEditor> editor() const { return editor_; }
    const std::optional<std::string>& sourceFont() const { return sourceFont_; }
    bool documentOpen() const { return documentOpen_; }
    RepairPage repairPage() const { return repairPage_; }
    std::int64_t openRequests() const { return openRequests_; }
    std::int64_t previewRequests() const { return previewRequests_; }
    std::int64_t saveRequests() const { return saveRequests_; }
    std::int64_t closeRequests() const { return closeRequests_; }
    std::optional<SidebarSelection> creationTarget() const { return creationTarget_; }
    /// Renewed by every creation command, so a repeated command is a new request.
    const std::string& creationID() const { return creationID_; }

    void setSelection(std::optional<SidebarSelection> selection);
    void setEditor(std::optional<TypographyEditor> editor);
    void setSourceFont(std::optional<std::string> font);
    void setDocumentOpen(bool open);
    void setRepairPage(RepairPage page);
    void setCreationTarget(std::optional<SidebarSelection> target);
    void setCreationID(std::string identifier);

    void requestOpen();
    void requestPreview();
    void requestSave();
    void requestClose();

    /// Shows the bulk sheet when a presentation is open, else asks for one.
    void showEditor(TypographyEditor editor);

Q_SIGNALS:
    void selectionChanged();
    void editorChanged();
    void sourceFontChanged();
    void documentOpenChanged();
    void repairPageChanged();
    void openRequestsChanged();
    void previewRequestsChanged();
    void saveRequestsChanged();
    void closeRequestsChanged();
    void creationTargetChanged();
    void creationIDChanged();

private:
    std::optional<SidebarSelection> selection_ = SidebarSelection::home;
    std::optional<TypographyEditor> editor_;
    std::optional<std::string> sourceFont_;
    bool documentOpen_ = false;
    RepairPage repairPage_ = RepairPage::typography;
    std::int64_t openRequests_ = 0;
    std::int64_t previewRequests_ = 0;
    std::int64_t saveRequests_ = 0;
    std::int64_t closeRequests_ = 0;
    std::optional<SidebarSelection> creationTarget_;
    std::string creationID_;
};

}  // namespace Tavolin
