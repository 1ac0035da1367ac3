#pragma once
// The language page's rows as a Qt list model: each tag with its count, and
// checked while the tag is marked as expected. Checking a row marks the tag
// through TypographyInventory, which reruns the audit at once.
#include <QAbstractListModel>

#include <vector>

#include <Tavolin/presentation/TypographyInventory.hpp>

namespace Tavolin {

class LanguageListModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// Qt::DisplayRole is the tag, Qt::CheckStateRole whether it is marked.
    enum Role { countRole = Qt::UserRole + 1 };

    LanguageListModel(TypographyInventory& page, QObject* parent = nullptr);

    const std::vector<LanguageRow>& rows() const { return rows_; }
    /// Takes the rows; a change of marks alone updates the check states in place.
    void setRows(std::vector<LanguageRow> rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TypographyInventory& page_;
    std::vector<LanguageRow> rows_;
};

}  // namespace Tavolin
