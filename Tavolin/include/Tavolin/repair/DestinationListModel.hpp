#pragma once
// The destination chooser's rows as a list model, so the list draws only the
// rows in view (an installed-font list holds hundreds of families, each drawn
// in its own face).
#include <QAbstractListModel>

#include <vector>

#include <Tavolin/repair/DestinationChooser.hpp>

namespace Tavolin {

class DestinationListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        sampleFamilyRole = Qt::UserRole + 1,  // QString: the family of the row's sample; null for other rows
    };

    explicit DestinationListModel(QObject* parent = nullptr);

    /// Replaces every row (a new search text gives a new list).
    void setRows(std::vector<DestinationRow> rows);
    const std::vector<DestinationRow>& rows() const { return rows_; }
    const DestinationRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<DestinationRow> rows_;
};

}  // namespace Tavolin
