/*
 * Presents languages as a flat Qt list with a check mark for each expected one. A click does not
 * change the rows here: setData passes it to the page, and the outcome returns through setRows.
 * setRows then picks between a full reset and a lighter update of the marks.
 */
#include <Tavolin/presentation/LanguageListModel.hpp>

namespace Tavolin {

namespace {

QString text(const std::string& value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Compares everything but the check mark, position by position, so the same tags in another order
// count as different.
bool sameTags(const std::vector<LanguageRow>& a, const std::vector<LanguageRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t row = 0; row < a.size(); ++row)
        if (a[row].tag != b[row].tag || a[row].countText != b[row].countText) return false;
    return true;
}

}  // namespace

LanguageListModel::LanguageListModel(TypographyInventory& page, QObject* parent)
    : QAbstractListModel(parent), page_(page) {}

void LanguageListModel::setRows(std::vector<LanguageRow> rows) {
    // Besides saving work, this keeps two empty lists from reaching the dataChanged call below,
    // where the last row would be -1.
    if (rows == rows_) return;
    if (!sameTags(rows, rows_)) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // Only marks changed: the toggle being clicked keeps its row, focus and selection.
    rows_ = std::move(rows);
    Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {Qt::CheckStateRole});
}

int LanguageListModel::rowCount(const QModelIndex& parent) const {
    // List items have no children, so a valid parent must report 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LanguageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return text(row.tag);
        case Qt::CheckStateRole:
            return row.isExpected ? Qt::Checked : Qt::Unchecked;
        case countRole:
            return text(row.countText);
        default:
            return {};
    }
}

// True means the request was passed on to the page, not that the mark has changed. Other roles and
// rows out of range are refused.
bool LanguageListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= static_cast<int>(rows_.size())) return false;
    // The page's model changes and hands the new rows back through setRows.
    page_.setExpected(rows_[static_cast<std::size_t>(index.row())].tag, value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags LanguageListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The checkable flag is what lets a view's check box send its click to setData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

}  // namespace Tavolin
