/*
 * Feeds a read-only Qt list with typography sites and, in classify mode, the role chosen for each.
 * The sites are fixed at construction, while locations and roles are looked up in the repair model
 * at each read, so a role change needs a repaint and no reset.
 */
#include <Tavolin/repair/SiteListModel.hpp>

#include <Tavolin/repair/ReviewTab.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>

namespace Tavolin {

SiteListModel::SiteListModel(RepairModel& repair, std::vector<PresentationModel::TypographySite> sites, Mode mode,
                             QObject* parent)
    : QAbstractListModel(parent), repair_(repair), sites_(std::move(sites)), mode_(mode) {
    if (mode_ == Mode::classify)
        connect(&repair_, &RepairModel::roleOverridesChanged, this, [this] {
            // With no sites the last index would be row -1, which is invalid, so an empty list
            // emits nothing.
            if (!sites_.empty()) Q_EMIT dataChanged(index(0), index(rowCount() - 1), {roleTitleRole});
        });
}

int SiteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sites_.size());
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& shown = site(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case originalRole:
            return QString::fromStdString(shown.original.str());
        case locationRole:
            return QString::fromStdString(placeText(shown, repair_.preview()));
        case roleTitleRole: {
            if (mode_ != Mode::classify) return {};
            // A site without an override reads as PresentationModel::TypographyRole::other, so the
            // view needs no separate unset state.
            const auto& overrides = repair_.roleOverrides();
            const auto found = overrides.find(shown);
            return QString::fromStdString(
                label(found != overrides.end() ? found->second : PresentationModel::TypographyRole::other));
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> SiteListModel::roleNames() const {
    return {{originalRole, "original"}, {locationRole, "location"}, {roleTitleRole, "roleTitle"}};
}

}  // namespace Tavolin
