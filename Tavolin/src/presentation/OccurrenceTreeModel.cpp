/*
 * Presents findings as a two-level tree: top rows that can be opened, and beneath each the places
 * where the finding occurs, sometimes closed by a line for those not shown. The places of a row
 * are worked out when first needed and kept in places_ until setRows starts afresh. An index
 * carries its parent's row in its internal id, so parent needs no lookup.
 */
#include <Tavolin/presentation/OccurrenceTreeModel.hpp>

namespace Tavolin {

namespace {

// A child's internal id is its parent's row plus one; a top row's is 0.
constexpr quintptr topLevel = 0;

QString text(const std::string& value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

OccurrenceTreeModel::OccurrenceTreeModel(const OccurrenceIndex& index, QObject* parent)
    : QAbstractItemModel(parent), index_(index) {}

void OccurrenceTreeModel::setRows(std::vector<DisclosureRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // One empty slot per row. places uses the same position in both vectors, so their sizes must
    // stay equal.
    places_.assign(rows_.size(), std::nullopt);
    endResetModel();
}

// The rows stay the same, but passing them through setRows drops the cached places, which are then
// worked out from the changed index.
void OccurrenceTreeModel::indexChanged() {
    setRows(std::move(rows_));
}

// Fills the cache on first use although the method is const. The reference holds only until the
// next setRows.
const PlacesList& OccurrenceTreeModel::places(std::size_t row) const {
    if (!places_[row]) places_[row] = placesList(index_, rows_[row].key);
    return *places_[row];
}

QModelIndex OccurrenceTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row < static_cast<int>(rows_.size()) ? createIndex(row, 0, topLevel) : QModelIndex();
    // Places have no children of their own. For a top row, rowCount works out its places if that
    // has not happened yet.
    if (parent.internalId() != topLevel || row >= rowCount(parent)) return {};
    // The third place under top row 4 gets row 2 and internal id 5; parent takes 1 from the id and
    // returns row 4.
    return createIndex(row, 0, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex OccurrenceTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == topLevel) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, topLevel);
}

int OccurrenceTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(rows_.size());
    if (parent.internalId() != topLevel) return 0;
    const auto& list = places(static_cast<std::size_t>(parent.row()));
    // The closing line counts as a row: ten places with such a line make 11 rows, the line being
    // row 10.
    return static_cast<int>(list.rows.size()) + (list.moreLine ? 1 : 0);
}

int OccurrenceTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

// Answers without calling places, so drawing the closed rows does not work out their contents.
bool OccurrenceTreeModel::hasChildren(const QModelIndex& parent) const {
    // Every row can be opened, even before its places are worked out (a key the index lacks opens onto nothing).
    return !parent.isValid() ? !rows_.empty() : parent.internalId() == topLevel;
}

QVariant OccurrenceTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == topLevel) {
        const auto& row = rows_[static_cast<std::size_t>(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                return text(row.title);
            case kindRole:
                return static_cast<int>(RowKind::disclosure);
            case keyRole:
                return text(row.key);
            case captionRole:
                return text(row.caption);
            case warningRole:
                return text(row.warning);
            case countRole:
                return text(row.countText);
            case secondaryTitleRole:
                return row.titleIsSecondary;
            default:
                return {};
        }
    }
    // An internal id other than 0 marks a child, and taking 1 from it gives the top row.
    const auto& list = places(static_cast<std::size_t>(index.internalId() - 1));
    const auto at = static_cast<std::size_t>(index.row());
    // The row just past the last place is the closing line. It answers only for its text and its
    // kind.
    if (at >= list.rows.size()) {
        if (role == Qt::DisplayRole) return text(list.moreLine.value_or(""));
        if (role == kindRole) return static_cast<int>(RowKind::moreLine);
        return {};
    }
    const auto& place = list.rows[at];
    switch (role) {
        case Qt::DisplayRole:
            return text(place.detail);
        case kindRole:
            return static_cast<int>(RowKind::place);
        case captionRole:
            return text(place.preview);
        case countRole:
            return text(place.countText);
        default:
            return {};
    }
}

}  // namespace Tavolin
