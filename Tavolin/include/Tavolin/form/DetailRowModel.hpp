#pragma once
// The rows of one form section as a Qt list model, for the section's list view.
#include <QAbstractListModel>

#include <vector>

#include <Tavolin/form/FormSection.hpp>

namespace Tavolin {

class DetailRowModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// Qt::DisplayRole is the title; these carry the rest of the row.
    enum Role {
        titleLinesRole = Qt::UserRole + 1,  // int
        titleAsideRole,                     // QString
        notesRole,                          // QStringList
        warningRole,                        // QString, empty without a warning
        valuesRole,                         // QStringList
        valueNoteRole,                      // QString
        placeholderRole,                    // bool
        copyTextRole,                       // QString
    };

    explicit DetailRowModel(QObject* parent = nullptr);

    const std::vector<DetailRow>& rows() const { return rows_; }
    /// Replaces the rows (a model reset), unless they are the rows held.
    void setRows(std::vector<DetailRow> rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<DetailRow> rows_;
};

}  // namespace Tavolin
