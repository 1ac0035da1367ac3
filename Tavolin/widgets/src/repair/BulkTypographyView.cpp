/*
 * Runs a window-modal dialog that edits a typography draft through a BulkTypography model, with a
 * grid of cells, one per role and script, at its centre. Clicks and menu picks call the model; its
 * signals come back to updateCells, updatePresets and showChooser, which read the model anew.
 * Choosing a destination takes two steps: a button hands the model a label and the cells it stands
 * for, and showChooser then opens a child dialog for that target. The builder methods must run
 * before the update methods, which use the widgets they create.
 */
#include <TavolinWidgets/repair/BulkTypographyView.hpp>

#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/repair/DestinationChooserView.hpp>

#include "../UIText.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;

// A one-line button whose title sits at the leading edge and is shortened in the middle when
// it does not fit. A stretching button asks only for its minimum width and takes what the
// grid gives it; the others keep the width of their whole title.
class GridButton : public QPushButton {
public:
    static constexpr int cellMinimumWidth = 130;

    GridButton(const QString& title, bool stretches, QWidget* parent)
        : QPushButton(title, parent), stretches_(stretches) {
        // A push button in a dialog is auto-default unless told otherwise, and Enter would press
        // it while it has the focus; here Enter is kept for the Preview button.
        setAutoDefault(false);
        if (stretches_) {
            setMinimumWidth(cellMinimumWidth);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    }

    // A title whose natural width is 200 gives 212 in a button that keeps its width, the extra 12
    // making up for the insets taken off in paintEvent. In a stretching button the same title
    // gives 130.
    QSize sizeHint() const override {
        const QSize natural = QPushButton::sizeHint();
        return stretches_ ? QSize(cellMinimumWidth, natural.height())
                          : QSize(natural.width() + 2 * inset, natural.height());
    }
    QSize minimumSizeHint() const override {
        return stretches_ ? QSize(cellMinimumWidth, sizeHint().height()) : sizeHint();
    }

protected:
    // The style draws the button with an empty text first, for the frame and the pressed or
    // focused look. The title is then painted over it by hand, as the style itself would not
    // shorten it.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area =
            style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(inset, 0, -inset, 0);
        // The title is set with "&" doubled, so that it makes no shortcut; drawn here, it means itself.
        const QString title = text().replace("&&", "&");
        painter.drawItemText(area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                             fontMetrics().elidedText(title, Qt::ElideMiddle, area.width()), QPalette::ButtonText);
    }

private:
    static constexpr int inset = 6;
    bool stretches_;
};

// Plain text keeps markup in a title from being interpreted. Font and colour are read from the
// parent once, when the label is made.
QLabel* captionLabel(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(FormStyle::captionFont(*parent));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FormStyle::secondaryColor(*parent));
    label->setPalette(palette);
    return label;
}

// The menu is left empty for the callers, which fill it in an aboutToShow handler. setMenu takes
// no ownership, so the button is made the menu's parent and the two go together.
QPushButton* menuButton(const QString& title, const char* name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMenu(new QMenu(button));
    return button;
}

}  // namespace

BulkTypographyView::BulkTypographyView(TypographyEditor editor, TypographyDraft draft,
                                       BulkTypography::Environment environment, QWidget* parent)
    : QDialog(parent), model_(new BulkTypography(editor, std::move(draft), std::move(environment), this)) {
    setObjectName("bulkTypography");
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text(model_->title()));
    setMinimumWidth(minimumWidth);

    auto* layout = Layouts::column(this, 16, Margins::page);
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName("sheetTitle");
    title->setFont(FormStyle::scaledFont(*this, 1.4, QFont::Bold));
    layout->addWidget(title);
    if (editor == TypographyEditor::fonts) layout->addLayout(buildSourceRow());
    layout->addLayout(buildDestinationsRow());
    layout->addLayout(buildGrid());
    auto* explanation = captionLabel(text(model_->explanation()), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    layout->addLayout(buildPresetsRow());
    layout->addLayout(buildBottomRow());

    connect(model_, &BulkTypography::draftChanged, this, &BulkTypographyView::updateCells);
    connect(model_, &BulkTypography::presetsChanged, this, &BulkTypographyView::updatePresets);
    connect(model_, &BulkTypography::targetChanged, this, &BulkTypographyView::showChooser);
    connect(model_, &BulkTypography::canPreviewChanged, this,
            [this] { previewButton_->setEnabled(model_->canPreview()); });
    // Confirming does not close the dialog by itself: the model asks for that here, which ends in
    // accept, while Cancel goes straight to reject.
    connect(model_, &BulkTypography::dismissRequested, this, &QDialog::accept);
    updateCells();
    updatePresets();
}

DestinationChooserView* BulkTypographyView::chooser() const {
    return chooser_;
}

QLayout* BulkTypographyView::buildSourceRow() {
    auto* row = Layouts::row(nullptr);
    row->addWidget(new QLabel(BulkTypography::sourceFontTitle, this));
    sourceButton_ = menuButton({}, "sourceFont", this);
    QMenu* menu = sourceButton_->menu();
    // Filling the menu as it opens shows the sources the model has at that moment. clear() deletes
    // the actions the menu owns, and their connections go with them.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const auto& item : model_->sourceItems()) {
            if (item.isSeparator) {
                menu->addSeparator();
                continue;
            }
            connect(menu->addAction(literal(item.title)), &QAction::triggered, this,
                    [this, source = item.source] { model_->setSource(source); });
        }
    });
    row->addWidget(sourceButton_);
    row->addStretch(1);
    return row;
}

QLayout* BulkTypographyView::buildDestinationsRow() {
    auto* row = Layouts::row(nullptr);
    auto* setAll = new GridButton(BulkTypography::setAllTitle, false, this);
    setAll->setObjectName("setAllDestinations");
    connect(setAll, &QPushButton::clicked, this, [this] {
        const auto& all = TypographyCell::allCells();
        model_->choose(BulkTypography::setAllTitle, {all.begin(), all.end()});
    });
    row->addWidget(setAll);
    if (model_->editor() == TypographyEditor::fonts) {
        schemesButton_ = menuButton(BulkTypography::fontSchemeMenuTitle, "fontSchemes", this);
        QMenu* menu = schemesButton_->menu();
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            menu->clear();
            const auto names = model_->fontSchemeNames();
            // The index is the scheme's position in the list read at this opening; applyFontScheme
            // gets that number, not the name.
            for (std::size_t index = 0; index < names.size(); ++index)
                connect(menu->addAction(literal(names[index])), &QAction::triggered, this,
                        [this, index] { model_->applyFontScheme(index); });
        });
        schemesButton_->setVisible(model_->showsFontSchemes());
        connect(model_, &BulkTypography::fontSchemesChanged, this,
                [this] { schemesButton_->setVisible(model_->showsFontSchemes()); });
        row->addWidget(schemesButton_);
    }
    row->addStretch(1);
    return row;
}

// Row 0 holds the script buttons and column 0 the role buttons. The running index goes through
// allCells three at a time, so that list must be ordered role by role, with the scripts in heading
// order, and cellButtons_ must have room for it. Example: index 5 is the second role's third
// script; it lands in grid row 2, column 3, and is named "cell-1-2".
QLayout* BulkTypographyView::buildGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(captionLabel(BulkTypography::gridCornerTitle, this), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    const auto editor = model_->editor();
    int column = 1;
    for (const auto script : PresentationModel::allCases<TypographyScript>()) {
        // The plain title goes to the model and literal() is applied just to the button's text, so
        // the doubled "&" stays out of the target's label.
        const std::string title = label(script, editor);
        auto* button = new GridButton(literal(title), false, this);
        connect(button, &QPushButton::clicked, this,
                [this, title, script] { model_->choose(title, BulkTypography::cells(script)); });
        grid->addWidget(button, 0, column++, Qt::AlignLeft);
    }
    int row = 1;
    std::size_t index = 0;
    for (const auto role : PresentationModel::allCases<TypographyRole>()) {
        const std::string title = label(role);
        auto* button = new GridButton(literal(title), false, this);
        connect(button, &QPushButton::clicked, this,
                [this, title, role] { model_->choose(title, BulkTypography::cells(role)); });
        grid->addWidget(button, row, 0, Qt::AlignLeft);
        for (int script = 0; script < 3; ++script, ++index) {
            const TypographyCell cell = TypographyCell::allCells()[index];
            auto* cellButton = new GridButton({}, true, this);
            cellButton->setObjectName(QString("cell-%1-%2").arg(row - 1).arg(script));
            connect(cellButton, &QPushButton::clicked, this,
                    [this, cell] { model_->choose(model_->destinationLabel(cell), {cell}); });
            cellButtons_[index] = cellButton;
            grid->addWidget(cellButton, row, script + 1);
        }
        ++row;
    }
    for (int script = 1; script <= 3; ++script) grid->setColumnStretch(script, 1);
    return grid;
}

QLayout* BulkTypographyView::buildPresetsRow() {
    auto* column = Layouts::column(nullptr, 6);
    auto* row = Layouts::row(nullptr);
    presetsButton_ = menuButton(BulkTypography::savedMappingsTitle, "savedMappings", this);
    QMenu* menu = presetsButton_->menu();
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const auto& name : model_->presetNames())
            connect(menu->addAction(literal(name)), &QAction::triggered, this,
                    [this, name] { model_->loadPreset(name); });
    });
    row->addWidget(presetsButton_);
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName("mappingName");
    nameField_->setPlaceholderText(BulkTypography::mappingNamePlaceholder);
    // textEdited reports typing but not setText, so a name the model puts into the field does not
    // come back as an edit.
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& name) { model_->setPresetName(name.toStdString()); });
    // The handler reads saveButton_ when the signal fires, so it can be connected before that
    // button is made below. The text is set just when it differs, because setText would send the
    // cursor to the end while the user types in the middle.
    connect(model_, &BulkTypography::presetNameChanged, this, [this] {
        const QString name = text(model_->presetName());
        if (nameField_->text() != name) nameField_->setText(name);
        saveButton_->setEnabled(model_->canSavePreset());
    });
    row->addWidget(nameField_, 1);
    saveButton_ = new QPushButton(BulkTypography::saveMappingTitle, this);
    saveButton_->setObjectName("saveMapping");
    saveButton_->setAutoDefault(false);
    saveButton_->setEnabled(false);
    connect(saveButton_, &QPushButton::clicked, this, [this] { model_->savePreset(); });
    row->addWidget(saveButton_);
    column->addLayout(row);
    presetsWarning_ = captionLabel({}, this);
    presetsWarning_->setObjectName("presetsWarning");
    presetsWarning_->setWordWrap(true);
    QPalette palette = presetsWarning_->palette();
    palette.setColor(QPalette::WindowText, FormStyle::warningColor());
    presetsWarning_->setPalette(palette);
    column->addWidget(presetsWarning_);
    return column;
}

QLayout* BulkTypographyView::buildBottomRow() {
    auto* row = Layouts::row(nullptr);
    row->addStretch(1);
    auto* cancel = new QPushButton(BulkTypography::cancelTitle, this);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    previewButton_ = new QPushButton(BulkTypography::previewTitle, this);
    previewButton_->setObjectName("previewChanges");
    // As the dialog's default button it answers Enter; while it is disabled, Enter does nothing.
    previewButton_->setDefault(true);
    previewButton_->setEnabled(model_->canPreview());
    connect(previewButton_, &QPushButton::clicked, this, [this] { model_->confirm(); });
    row->addWidget(previewButton_);
    return row;
}

void BulkTypographyView::updateCells() {
    for (std::size_t index = 0; index < cellButtons_.size(); ++index) {
        const TypographyCell& cell = TypographyCell::allCells()[index];
        // A button reads "&" as a shortcut mark, so its text goes through literal(). The tool tip
        // gives the label in full where the button has to shorten it.
        cellButtons_[index]->setText(literal(model_->destinationLabel(cell)));
        cellButtons_[index]->setToolTip(text(model_->destinationLabel(cell)));
        cellButtons_[index]->setAccessibleName(text(model_->accessibleLabel(cell)));
    }
    if (sourceButton_) sourceButton_->setText(literal(model_->sourceTitle()));
}

// With no saved names the button is disabled, so that it does not open an empty menu. Without a
// warning the label is hidden and takes no room in the column.
void BulkTypographyView::updatePresets() {
    presetsButton_->setEnabled(!model_->presetNames().empty());
    const auto warning = model_->presetsWarning();
    presetsWarning_->setText(warning ? text(*warning) : QString());
    presetsWarning_->setVisible(warning.has_value());
}

// Brings the chooser in line with the model's target, compared by id: the same id keeps the open
// chooser, another id replaces it, and no target closes it. Going from "a" to "b" runs both
// halves: the old chooser is dropped, then a new one is opened.
void BulkTypographyView::showChooser() {
    const auto& target = model_->target();
    if (chooser_ && (!target || target->id != chooser_->selectionID())) {
        // hide() emits no rejected(), so closing the chooser here is not taken for a cancel.
        // deleteLater is used because this can run inside a call that the chooser itself made,
        // from a pressed row or its Cancel button.
        chooser_->hide();
        chooser_->deleteLater();
        chooser_ = nullptr;
    }
    if (!target || chooser_) return;
    chooser_ = new DestinationChooserView(*model_, this);
    chooser_->open();
}

}  // namespace TavolinWidgets
