#pragma once
// Rows that open onto the places of their occurrence-index key, as a Qt item
// model for a tree view: each top row (a font, a missing font, a direct
// colour) has the rows of its places as children, then the "more not shown"
// line. Places are worked out only when a row is first opened, so a list of
// thousands of fonts costs one pass over its rows.
#include <QAbstractItemModel>

#include <optional>
#include <string>
#include <vector>

#include <Tavolin/OccurrenceIndex.hpp>
#include <Tavolin/presentation/OccurrencePlacesList.hpp>

namespace Tavolin {

struct DisclosureRow {
    /// The occurrence-index key of the row's places; also its identity.
    std::string key;
    /// From the file, unless `titleIsSecondary` (a stand-in such as "Unresolved theme reference").
    std::string title;
    bool titleIsSecondary = false;
    /// A caption line under the title.
    std::string caption;
    /// A warning beside the count ("Not installed").
    std::string warning;
    std::string countText;

    bool operator==(const DisclosureRow&) const = default;
};

class OccurrenceTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum class RowKind { disclosure, place, moreLine };

    /// Qt::DisplayRole is the title (a place's detail line, the more line's text).
    enum Role {
        kindRole = Qt::UserRole + 1,  // int, a RowKind
        keyRole,                      // QString, top rows only
        captionRole,                  // QString: the caption, a place's preview
        warningRole,                  // QString
        countRole,                    // QString: the count, a place's "×N"
        secondaryTitleRole,           // bool
    };

    OccurrenceTreeModel(const OccurrenceIndex& index, QObject* parent = nullptr);

    /// Replaces the rows (a model reset) and forgets the places worked out.
    void setRows(std::vector<DisclosureRow> rows);
    const std::vector<DisclosureRow>& rows() const { return rows_; }
    /// The index it reads changed: every opened row is worked out again.
    void indexChanged();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

private:
    const PlacesList& places(std::size_t row) const;

    const OccurrenceIndex& index_;
    std::vector<DisclosureRow> rows_;
    mutable std::vector<std::optional<PlacesList>> places_;
};

}  // namespace Tavolin
