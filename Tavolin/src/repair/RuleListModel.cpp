/*
 * Presents the font or the language drafts of the repair model as a flat Qt list, one row for each
 * draft. The model stores only the draft ids in row order; the other values are looked up in the
 * drafts when a view asks. Edits go from setData() to tab_ and not into the list. When the repair
 * model signals a change, follow() compares the stored ids with the current ones and announces
 * inserted rows, removed rows or a reset. Changes in the inspection leave the rows alone and only
 * make views read the values again.
 */
#include <Tavolin/repair/RuleListModel.hpp>

#include <algorithm>
#include <iterator>

namespace Tavolin {

namespace {

QString qText(const std::string& value) {
    return QString::fromStdString(value);
}

// Null when no draft has the id. The pointer leads into the vector, so it holds only until the
// vector changes; data() uses it within a single call.
template <class Draft>
const Draft* draftWithID(const std::vector<Draft>& drafts, const std::string& id) {
    const auto found = std::find_if(drafts.begin(), drafts.end(), [&](const auto& draft) { return draft.id == id; });
    return found == drafts.end() ? nullptr : &*found;
}

}  // namespace

RuleListModel::RuleListModel(Kind kind, TypographyTab tab, QObject* parent)
    : QAbstractListModel(parent), kind_(kind), tab_(tab), ids_(currentIDs()) {
    auto& repair = tab_.repair();
    // Only the signal for this list's own kind is connected, so an edit to a language rule does
    // not disturb a font list.
    connect(&repair, kind_ == Kind::fonts ? &RepairModel::fontRulesChanged : &RepairModel::languageRulesChanged, this,
            &RuleListModel::follow);
    // Counts and captions follow the inspection.
    for (auto signal :
         {&InspectorModel::fontsChanged, &InspectorModel::languagesChanged, &InspectorModel::themesChanged})
        connect(&tab_.inspector(), signal, this, &RuleListModel::refreshAll);
}

std::vector<std::string> RuleListModel::currentIDs() const {
    std::vector<std::string> ids;
    if (kind_ == Kind::fonts)
        for (const auto& draft : tab_.repair().fontRules()) ids.push_back(draft.id);
    else
        for (const auto& draft : tab_.repair().languageRules()) ids.push_back(draft.id);
    return ids;
}

// An empty text stands for "no such row", including the row -1 of an invalid index. data() and
// setData() both test for it.
std::string RuleListModel::idAt(int row) const {
    return row >= 0 && row < static_cast<int>(ids_.size()) ? ids_[static_cast<std::size_t>(row)] : std::string();
}

int RuleListModel::rowOf(const std::string& id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

// Brings the rows in line with the drafts using the smallest announcement that fits, because a
// reset makes views drop their delegates and the state in them. Appended drafts and removed drafts
// are handled precisely; a new order or a mixed change ends in the reset.
void RuleListModel::follow() {
    auto ids = currentIDs();
    const auto isKept = [&ids](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // The size test must come first: std::equal with three iterators reads as many ids from the
    // second list as the first one has. Going from {a, b} to {a, b, c} passes and inserts row 2.
    if (ids.size() > ids_.size() && std::equal(ids_.begin(), ids_.end(), ids.begin())) {
        // Qt requires the begin call before the data changes and the end call after it, with ids_
        // altered only in between.
        beginInsertRows({}, static_cast<int>(ids_.size()), static_cast<int>(ids.size()) - 1);
        ids_ = std::move(ids);
        endInsertRows();
    } else if (ids.size() < ids_.size()) {
        std::vector<std::string> kept;
        std::copy_if(ids_.begin(), ids_.end(), std::back_inserter(kept), isKept);
        // Equal only if drafts were removed and nothing else happened. From {a, b, c} to {a, c}
        // the kept ids match; to {c, a} they do not, and the reset below takes over.
        if (kept == ids) {
            // Removed drafts leave the others in order: drop the rows whose draft is gone, last first.
            for (int row = static_cast<int>(ids_.size()) - 1; row >= 0; --row) {
                // Going backwards keeps the remaining row numbers valid: to drop a and c from {a,
                // b, c}, row 2 goes first and then row 0.
                if (isKept(ids_[static_cast<std::size_t>(row)])) continue;
                beginRemoveRows({}, row, row);
                ids_.erase(ids_.begin() + row);
                endRemoveRows();
            }
        }
    }
    // Asks for the ids afresh, since the local list has been moved from after an insertion. This
    // also catches a change of order at equal length, and drafts altered by a slot that ran during
    // the row signals.
    if (ids_ != currentIDs()) {
        beginResetModel();
        ids_ = currentIDs();
        endResetModel();
        return;
    }
    // The same ids can still carry new text, scope or theme role, so the values are announced even
    // when no row moved. After a reset this is not needed.
    refreshAll();
}

void RuleListModel::refreshAll() {
    // Without rows there is no valid first or last index to announce. No roles are named, which Qt
    // takes to mean that all of them may have changed.
    if (!ids_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(ids_.size()) - 1));
}

int RuleListModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent gets zero.
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant RuleListModel::data(const QModelIndex& index, int role) const {
    const std::string id = idAt(index.row());
    if (!index.isValid() || id.empty()) return {};
    // Answered from the stored id before the lookup, so it works even if the draft has just gone
    // and follow() has not run yet. For the other roles that moment gives an empty value.
    if (role == idRole) return qText(id);
    if (kind_ == Kind::languages) {
        const auto* draft = draftWithID(tab_.repair().languageRules(), id);
        if (!draft) return {};
        switch (role) {
            case Qt::DisplayRole:
                return qText(draft->from.rawValue);
            case countLineRole:
                return qText(tab_.languageCountLine(*draft));
            case replacementRole:
                return qText(draft->to.str());
            case removeLabelRole:
                return qText(TypographyTab::removeLabel(draft->from.rawValue));
            default:
                return {};
        }
    }
    const auto* draft = draftWithID(tab_.repair().fontRules(), id);
    if (!draft) return {};
    switch (role) {
        case Qt::DisplayRole:
            return qText(draft->from.rawValue);
        case countLineRole:
            return qText(tab_.fontCountLine(*draft));
        case replacementRole:
            return qText(draft->to.str());
        case scopeRole:
            return static_cast<int>(draft->scope);
        case themeRoleRole:
            // No theme role is written as -1, the same number that setData() accepts to clear it.
            return draft->themeRole ? static_cast<int>(*draft->themeRole) : -1;
        case themeLabelRole:
            return draft->themeRole ? qText(TypographyTab::themeFontLabel(*draft->themeRole)) : QString();
        case captionRole:
            return qText(tab_.fontCaption(*draft).value_or(""));
        case removeLabelRole:
            return qText(TypographyTab::removeLabel(draft->from.rawValue));
        default:
            return {};
    }
}

// Returns true once the value is handed to tab_, and false for a bad index, a role that cannot be
// edited or a number out of range. It emits no dataChanged itself; that comes from refreshAll().
bool RuleListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const std::string id = idAt(index.row());
    if (!index.isValid() || id.empty()) return false;
    if (kind_ == Kind::languages) {
        if (role != replacementRole) return false;
        tab_.setReplacementTag(id, value.toString().toStdString());
        return true;
    }
    switch (role) {
        case replacementRole:
            tab_.setReplacementFont(id, value.toString().toStdString());
            return true;
        case scopeRole: {
            const int scope = value.toInt();
            // Checked before the cast, because a number from the view could otherwise become a
            // scope that does not exist. The test takes complexScript as the highest value, so a
            // scope added after it must move this bound.
            if (scope < 0 || scope > static_cast<int>(FontRuleScope::complexScript)) return false;
            tab_.setScope(id, static_cast<FontRuleScope>(scope));
            return true;
        }
        case themeRoleRole: {
            const int theme = value.toInt();
            // One value more than the roles is allowed: -1 becomes nullopt and removes the theme
            // role.
            if (theme < -1 || theme > static_cast<int>(Themes::ThemeFontRole::minor)) return false;
            tab_.setThemeRole(
                id, theme < 0 ? std::nullopt
                              : std::optional<Themes::ThemeFontRole>(static_cast<Themes::ThemeFontRole>(theme)));
            return true;
        }
        default:
            return false;
    }
}

Qt::ItemFlags RuleListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QHash<int, QByteArray> RuleListModel::roleNames() const {
    // Starts from the inherited names, so the display role, which carries the original font or
    // tag, keeps its usual name beside the new ones.
    auto names = QAbstractListModel::roleNames();
    names.insert({{idRole, "id"},
                  {countLineRole, "countLine"},
                  {replacementRole, "replacement"},
                  {scopeRole, "scope"},
                  {themeRoleRole, "themeRole"},
                  {themeLabelRole, "themeLabel"},
                  {captionRole, "caption"},
                  {removeLabelRole, "removeLabel"}});
    return names;
}

}  // namespace Tavolin
