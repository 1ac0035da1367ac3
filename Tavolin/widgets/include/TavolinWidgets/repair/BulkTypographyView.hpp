#pragma once
// The bulk typography sheet: a window-modal dialog over the main window that
// shows a BulkTypography: the source font menu (fonts mode), "Set all
// destinations" and the Office font schemes, the grid of nine cells, the
// saved mappings row and "Cancel" / "Preview Changes". While the model has a
// target, the destination chooser is shown over the sheet.
#include <QDialog>
#include <QPointer>

#include <array>

#include <Tavolin/repair/BulkTypography.hpp>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TavolinWidgets {

class DestinationChooserView;

class BulkTypographyView : public QDialog {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 680;

    BulkTypographyView(Tavolin::TypographyEditor editor, Tavolin::TypographyDraft draft,
                       Tavolin::BulkTypography::Environment environment, QWidget* parent = nullptr);

    Tavolin::BulkTypography& model() { return *model_; }
    /// The chooser while one is shown.
    DestinationChooserView* chooser() const;

private:
    QLayout* buildSourceRow();
    QLayout* buildDestinationsRow();
    QLayout* buildGrid();
    QLayout* buildPresetsRow();
    QLayout* buildBottomRow();
    void updateCells();
    void updatePresets();
    void showChooser();

    Tavolin::BulkTypography* model_ = nullptr;
    QPushButton* sourceButton_ = nullptr;
    QPushButton* schemesButton_ = nullptr;
    std::array<QPushButton*, 9> cellButtons_{};
    QPushButton* presetsButton_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QLabel* presetsWarning_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QPointer<DestinationChooserView> chooser_;
};

}  // namespace TavolinWidgets
