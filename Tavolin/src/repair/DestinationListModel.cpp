/*
 * Exposes destination rows to Qt views as a flat, read-only list that is replaced as a whole.
 */
#include <Tavolin/repair/DestinationListModel.hpp>

namespace Tavolin {

DestinationListModel::DestinationListModel(QObject* parent) : QAbstractListModel(parent) {}

void DestinationListModel::setRows(std::vector<DestinationRow> rows) {
    // A reset makes views drop their selection and current item, so equal rows are not set again.
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int DestinationListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows in a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DestinationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DestinationRow& entry = row(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(entry.title);
        case sampleFamilyRole:
            // Rows without a sample font return an invalid QVariant.
            return entry.sampleFamily ? QVariant(QString::fromStdString(*entry.sampleFamily)) : QVariant();
        default:
            return {};
    }
}

}  // namespace Tavolin
