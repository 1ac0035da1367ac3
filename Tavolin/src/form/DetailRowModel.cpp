#include <Tavolin/form/DetailRowModel.hpp>

#include <QStringList>

namespace Tavolin {

namespace {

QString qtext(const std::string& value) {
    return QString::fromStdString(value);
}

QStringList qtexts(const std::vector<std::string>& values) {
    QStringList list;
    for (const auto& value : values) list << qtext(value);
    return list;
}

}  // namespace

DetailRowModel::DetailRowModel(QObject* parent) : QAbstractListModel(parent) {}

void DetailRowModel::setRows(std::vector<DetailRow> rows) {
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int DetailRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DetailRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const DetailRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return qtext(row.title);
        case titleLinesRole:
            return row.titleLines;
        case titleAsideRole:
            return qtext(row.titleAside);
        case notesRole:
            return qtexts(row.notes);
        case warningRole:
            return qtext(row.warning.value_or(""));
        case valuesRole:
            return qtexts(row.values);
        case valueNoteRole:
            return qtext(row.valueNote);
        case placeholderRole:
            return row.valuesArePlaceholder;
        case copyTextRole:
            return qtext(row.copyText);
        default:
            return {};
    }
}

}  // namespace Tavolin
