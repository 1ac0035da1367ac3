#pragma once
// One of the review tab's typography site lists as a list model, so a view
// asks only for the rows it shows: thousands of sites cost nothing until they
// scroll into view. In classify mode each row also carries the role the user
// gave the site.
#include <QAbstractListModel>

#include <vector>

#include <PresentationModel/RepairPlan.hpp>
#include <Tavolin/repair/RepairModel.hpp>

namespace Tavolin {

class SiteListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        originalRole = Qt::UserRole + 1,  // QString: the value as written
        locationRole,                     // QString: placeText of the site
        roleTitleRole,  // QString (classify): the label of the site's role, "Unclassified text" without one
    };

    enum class Mode { classify, exclude };

    SiteListModel(RepairModel& repair, std::vector<PresentationModel::TypographySite> sites, Mode mode,
                  QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    const PresentationModel::TypographySite& site(int row) const { return sites_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    RepairModel& repair_;
    std::vector<PresentationModel::TypographySite> sites_;
    Mode mode_;
};

}  // namespace Tavolin
