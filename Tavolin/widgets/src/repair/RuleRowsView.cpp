/*
 * Shows the typography rules of one kind, fonts or languages, as a column of editable rows kept in
 * step with a list model. Edits and display take separate paths: a control writes to the tab by
 * rule id, while the model's signals make RuleRowsView insert, remove or refresh rows, with
 * display reading the values back. rows_ mirrors the model by position, so changes to it must
 * follow the model's signals in order. The controls listen to signals that only user input emits,
 * which keeps display from echoing back as an edit.
 */
#include <TavolinWidgets/repair/RuleRowsView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/library/FontPanelDialog.hpp>

#include "../UIText.hpp"
#include "../PlainLabel.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;
using Role = RuleListModel::Role;

namespace {

QToolButton* iconButton(const char* symbol, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

}  // namespace

/// One rule: the source with its count, the controls of its state, and the remove button.
class RuleRow : public QWidget {
public:
    // Builds the controls for the kind and leaves the values blank until display runs. Handlers
    // address the rule by its id and not by row number, which shifts when rows above come or go.
    // receiver is the widget the font panel is opened for.
    RuleRow(RuleListModel::Kind kind, TypographyTab tab, std::string id, QWidget* receiver, QWidget* parent)
        : QWidget(parent), tab_(tab), id_(std::move(id)) {
        const bool fonts = kind == RuleListModel::Kind::fonts;
        setObjectName(fonts ? "fontRuleRow" : "languageRuleRow");
        auto* column = Layouts::column(this, 4, Margins::cardRow(7));
        auto* line = Layouts::row(nullptr, 8);
        column->addLayout(line);

        auto* names = Layouts::column(nullptr, 2);
        source_ = plainLabel({}, this);
        source_->setObjectName("ruleSource");
        count_ = dimCaptionLabel(this);
        count_->setObjectName("ruleCount");
        names->addWidget(source_);
        names->addWidget(count_);
        line->addLayout(names, 1);

        if (fonts) {
            scope_ = new QComboBox(this);
            scope_->setObjectName("ruleScope");
            scope_->setAccessibleName(TypographyTab::scopeLabel);
            scope_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // Items are added in allCases order and the index is cast straight to FontRuleScope,
            // so the enum values have to run from 0 in that same order. activated fires for user
            // choices only, so setCurrentIndex in display does not call setScope.
            for (auto scope : PresentationModel::allCases<FontRuleScope>()) scope_->addItem(text(label(scope)));
            connect(scope_, &QComboBox::activated, this,
                    [this](int index) { tab_.setScope(id_, static_cast<FontRuleScope>(index)); });
            line->addWidget(scope_);
        }
        auto* arrow = new QLabel(this);
        arrow->setPixmap(symbolIcon("arrow.right").pixmap(14, 14));
        line->addWidget(arrow);

        field_ = new QLineEdit(this);
        field_->setObjectName("ruleReplacement");
        field_->setPlaceholderText(fonts ? TypographyTab::replacementFontPlaceholder
                                         : TypographyTab::replacementTagPlaceholder);
        field_->setMinimumWidth(180);
        // textEdited, unlike textChanged, stays silent when display calls setText, so a refresh is
        // not stored as a new edit.
        connect(field_, &QLineEdit::textEdited, this, [this, fonts](const QString& typed) {
            if (fonts)
                tab_.setReplacementFont(id_, typed.toStdString());
            else
                tab_.setReplacementTag(id_, typed.toStdString());
        });
        line->addWidget(field_);

        if (fonts) {
            panelButton_ = iconButton("textformat", TypographyTab::fontPanelTip, this);
            panelButton_->setObjectName("fontPanelButton");
            // The page receives the picks, so a still-open panel keeps filling this rule after rows redraw.
            connect(panelButton_, &QToolButton::clicked, this, [this, receiver] {
                // The callback copies the tab and the id instead of capturing this, since the row
                // may be deleted while the panel is open.
                FontPanelDialog::show(receiver, field_->text().toStdString(),
                                      [rules = tab_, id = id_](const std::string& picked) mutable {
                                          rules.setReplacementFont(id, picked);
                                      });
            });
            line->addWidget(panelButton_);
            themeMenu_ = iconButton("paintpalette", TypographyTab::themeFontTip, this);
            themeMenu_->setObjectName("themeFontMenu");
            themeMenu_->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(themeMenu_);
            for (auto role : Themes::allThemeFontRoles)
                menu->addAction(text(TypographyTab::themeFontLabel(role)), this,
                                [this, role] { tab_.setThemeRole(id_, role); });
            themeMenu_->setMenu(menu);
            line->addWidget(themeMenu_);
            // Stands in for the field when the rule uses a theme font; display switches between
            // the two sets of controls.
            themeLabel_ = new QWidget(this);
            auto* themeLine = Layouts::row(themeLabel_);
            auto* paint = new QLabel(themeLabel_);
            paint->setPixmap(symbolIcon("paintpalette").pixmap(14, 14));
            themeLine->addWidget(paint);
            themeTitle_ = plainLabel({}, themeLabel_);
            themeTitle_->setObjectName("themeFontLabel");
            themeLine->addWidget(themeTitle_);
            line->addWidget(themeLabel_);
            nameButton_ = iconButton("xmark.circle", TypographyTab::nameFontTip, this);
            nameButton_->setObjectName("nameFontInstead");
            connect(nameButton_, &QToolButton::clicked, this, [this] { tab_.setThemeRole(id_, std::nullopt); });
            line->addWidget(nameButton_);
        }
        // Starts without a name because the label depends on the rule; display sets it.
        remove_ = iconButton("minus.circle", QString(), this);
        remove_->setObjectName(fonts ? "remove-font-rule" : "remove-language-rule");
        remove_->setToolTip({});
        connect(remove_, &QToolButton::clicked, this, [this, fonts] {
            if (fonts)
                tab_.removeFontRule(id_);
            else
                tab_.removeLanguageRule(id_);
        });
        line->addWidget(remove_);

        if (fonts) {
            caption_ = dimCaptionLabel(this);
            caption_->setObjectName("themeFontCaption");
            caption_->setWordWrap(true);
            column->addWidget(caption_);
        }
    }

    void display(const QModelIndex& index) {
        source_->setText(index.data().toString());
        count_->setText(index.data(Role::countLineRole).toString());
        remove_->setAccessibleName(index.data(Role::removeLabelRole).toString());
        const QString replacement = index.data(Role::replacementRole).toString();
        if (field_->text() != replacement) field_->setText(replacement);  // leaves the cursor alone while typing
        // scope_ exists in font rows only, so it tells the kinds apart; the pointers used below
        // are null in a language row.
        if (!scope_) return;
        scope_->setCurrentIndex(index.data(Role::scopeRole).toInt());
        // Roles count from 0 and a negative number means no theme role: 0 shows the theme label,
        // the caption and the button back to a name, while -1 shows the field, the panel button
        // and the theme menu.
        const bool themed = index.data(Role::themeRoleRole).toInt() >= 0;
        field_->setVisible(!themed);
        panelButton_->setVisible(!themed);
        themeMenu_->setVisible(!themed);
        themeLabel_->setVisible(themed);
        nameButton_->setVisible(themed);
        themeTitle_->setText(index.data(Role::themeLabelRole).toString());
        caption_->setText(index.data(Role::captionRole).toString());
        caption_->setVisible(themed);
    }

private:
    TypographyTab tab_;
    std::string id_;
    QLabel* source_ = nullptr;
    QLabel* count_ = nullptr;
    QComboBox* scope_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* panelButton_ = nullptr;
    QToolButton* themeMenu_ = nullptr;
    QWidget* themeLabel_ = nullptr;
    QLabel* themeTitle_ = nullptr;
    QToolButton* nameButton_ = nullptr;
    QToolButton* remove_ = nullptr;
    QLabel* caption_ = nullptr;
};

RuleRowsView::RuleRowsView(RuleListModel::Kind kind, TypographyTab tab, QWidget* parent)
    : QWidget(parent), tab_(tab), model_(new RuleListModel(kind, tab, this)) {
    layout_ = Layouts::column(this, Spacing::flush);
    connect(model_, &RuleListModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
    // This arrives while the model still holds the rows, so rows_ is shorter than the model until
    // the removal ends.
    connect(model_, &RuleListModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
    connect(model_, &RuleListModel::modelReset, this, &RuleRowsView::rebuild);
    connect(model_, &RuleListModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { refresh(first.row(), last.row()); });
    // Rows already in the model sent no signal to this view, so they are drawn here.
    rebuild();
}

QWidget* RuleRowsView::rowWidget(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

// Going upwards keeps each position valid: with A and B present, inserting 1 to 2 puts X at 1 and
// then Y at 2, giving A, X, Y, B. The model must hold the new rows already, as their ids and
// values are read here.
void RuleRowsView::insertRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        auto* widget = new RuleRow(model_->kind(), tab_, model_->idAt(row), this, this);
        rows_.insert(rows_.begin() + row, widget);
        layout_->insertWidget(row, widget);
        widget->display(model_->index(row));
    }
    setVisible(!rows_.empty());
}

void RuleRowsView::removeRows(int first, int last) {
    // Going downwards keeps the lower positions valid: removing 1 to 2 from A, B, C, D erases C,
    // then B, and leaves A, D.
    for (int row = last; row >= first; --row) {
        // The row may be running the click that removed it.
        rows_[static_cast<std::size_t>(row)]->hide();
        rows_[static_cast<std::size_t>(row)]->deleteLater();
        rows_.erase(rows_.begin() + row);
    }
    setVisible(!rows_.empty());
}

void RuleRowsView::rebuild() {
    // Counts the view's own rows here and the model's below, because after a reset the two can
    // differ.
    if (!rows_.empty()) removeRows(0, rowCount() - 1);
    if (model_->rowCount() > 0) insertRows(0, model_->rowCount() - 1);
    setVisible(!rows_.empty());
}

void RuleRowsView::refresh(int first, int last) {
    // Clamped to the rows that exist: with three rows, refresh(-1, 5) redraws 0 to 2, and
    // refresh(-1, -1), as from invalid indexes, redraws none.
    for (int row = std::max(first, 0); row <= last && row < rowCount(); ++row)
        rows_[static_cast<std::size_t>(row)]->display(model_->index(row));
}

}  // namespace TavolinWidgets
