#pragma once
// The font rules or the language rules of the repair model as a Qt list
// model, one row per draft in list order. A row keeps its identity (the
// draft's id) while its draft is edited: an edit changes that row's data, an
// added rule inserts a row and a removed one removes its row, so the views of
// the other rules stay as they are. Edits through setData go through the
// Typography tab's logic and so discard the preview.
#include <QAbstractListModel>

#include <string>
#include <vector>

#include <Tavolin/repair/TypographyTab.hpp>

namespace Tavolin {

class RuleListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { fonts, languages };

    /// Qt::DisplayRole is the source font name or tag, as written.
    enum Role {
        idRole = Qt::UserRole + 1,  // QString
        countLineRole,              // QString: "5 written in directly", "3 places"
        replacementRole,            // QString, editable: the replacement as typed
        scopeRole,                  // int, editable (fonts): the FontRuleScope's position in its cases
        themeRoleRole,              // int, editable (fonts): -1 for a named font, else the ThemeFontRole
        themeLabelRole,             // QString (fonts): "Theme body font"; empty for a named font
        captionRole,                // QString (fonts): the theme-font caption; empty for a named font
        removeLabelRole,            // QString: "Remove the rule for …"
    };

    RuleListModel(Kind kind, TypographyTab tab, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    /// The id of the draft a row shows.
    std::string idAt(int row) const;
    /// The row of a draft; -1 once it is gone.
    int rowOf(const std::string& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<std::string> currentIDs() const;
    /// Brings the rows in line with the drafts: appended and removed drafts as
    /// such, any other reordering as a reset; kept rows are told to read again.
    void follow();
    void refreshAll();

    Kind kind_;
    TypographyTab tab_;
    std::vector<std::string> ids_;
};

}  // namespace Tavolin
