/*
 * Drives the asset collection page: selection, import, rename, trash and the commands offered for
 * an asset. Imports pass from the picker to a review of the pending files, and only confirming the
 * review hands them to the model. Rename and delete likewise first store the asset in question,
 * then act when confirmed. Failures caught here go through report into the model's error. The page
 * holds references to the model and relay, so both must outlive it.
 */
#include <Tavolin/collection/AssetLibraryPage.hpp>

#include <Tavolin/AssetLibraryError.hpp>
#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/UserMessage.hpp>

#include <Tavolin/ChangeNotification.hpp>

#include <algorithm>
#include <utility>

namespace Tavolin {

AssetLibraryPage::AssetLibraryPage(AssetLibraryModel& model, CommandRelay& relay, AssetLibraryPageServices services,
                                   QObject* parent)
    : QObject(parent), model_(model), relay_(relay), services_(std::move(services)) {
    connect(&relay_, &CommandRelay::creationIDChanged, this, &AssetLibraryPage::takeCreationRequest);
    // The menus act on selectedItem, which follows the filters and the favourites as well as the selection.
    connect(&model_, &AssetLibraryModel::visibleItemsChanged, this, &AssetLibraryPage::actionsChanged);
    // Selection changes reach actionsChanged by signal, so setSelection need not emit it itself.
    connect(this, &AssetLibraryPage::selectionChanged, this, &AssetLibraryPage::actionsChanged);
}

void AssetLibraryPage::setSelection(std::optional<std::filesystem::path> selection) {
    setNotifying(this, &AssetLibraryPage::selectionChanged, selection_, std::move(selection));
}

// Looks only among visible items. A selected file hidden by a filter gives nullopt, yet selection_
// keeps its path, so the item counts as selected again once it is visible.
std::optional<OfficeAsset> AssetLibraryPage::selectedItem() const {
    if (!selection_) return std::nullopt;
    for (auto& asset : model_.visibleItems())
        if (asset.url == *selection_) return asset;
    return std::nullopt;
}

// Tells a collection with nothing in it from one whose filters hide everything.
AssetLibraryPage::Content AssetLibraryPage::content() const {
    if (model_.items().empty()) return Content::empty;
    return model_.visibleItems().empty() ? Content::noResults : Content::list;
}

std::string AssetLibraryPage::countText() const {
    return formatCount(static_cast<std::int64_t>(model_.visibleItems().size()), "item", "items");
}

void AssetLibraryPage::setShowsImporter(bool shows) {
    setNotifying(this, &AssetLibraryPage::showsImporterChanged, showsImporter_, shows);
}

void AssetLibraryPage::openPicker() {
    setShowsImporter(true);
}

// Replaces the pending files, and an empty pick shows no review.
void AssetLibraryPage::pickerFinished(std::vector<std::filesystem::path> urls) {
    setShowsImporter(false);
    pending_ = std::move(urls);
    setShowsReview(!pending_.empty());
    // Needed even after setShowsReview, which stays silent when the flag keeps its value although
    // the pending files may have changed.
    Q_EMIT reviewChanged();
}

void AssetLibraryPage::pickerClosed() {
    setShowsImporter(false);
}

void AssetLibraryPage::pickerFailed(const std::string& description) {
    setShowsImporter(false);
    model_.setError(description);
}

void AssetLibraryPage::takeCreationRequest() {
    // The relay carries requests for other pages too; those are left untouched for their own
    // handlers.
    if (relay_.creationTarget() != SidebarSelection::assets) return;
    // Cleared before the picker opens, so the same request is not taken twice.
    relay_.setCreationTarget(std::nullopt);
    openPicker();
}

void AssetLibraryPage::resetFilters() {
    model_.setQuery("");
    model_.setCategory(AssetLibraryModel::allCategories);
    model_.setFavoritesOnly(false);
}

void AssetLibraryPage::setShowsReview(bool shows) {
    if (assignIfChanged(showsReview_, shows)) Q_EMIT reviewChanged();
}

void AssetLibraryPage::cancelImport() {
    setShowsReview(false);
    pending_.clear();
    Q_EMIT reviewChanged();
}

void AssetLibraryPage::confirmImport() {
    // Empties pending_ before any signal goes out, so listeners see no files left to review while
    // the import works on its own list.
    auto picked = std::exchange(pending_, {});
    setShowsReview(false);
    Q_EMIT reviewChanged();
    model_.importFiles(picked);
}

// Only hides the review; pending_ is kept, unlike in cancelImport.
void AssetLibraryPage::reviewClosed() {
    setShowsReview(false);
}

void AssetLibraryPage::setRenamed(std::optional<OfficeAsset> asset) {
    setNotifying(this, &AssetLibraryPage::renamedChanged, renamed_, std::move(asset));
}

void AssetLibraryPage::setNewName(std::string name) {
    newName_ = std::move(name);
}

void AssetLibraryPage::commitRename() {
    if (!renamed_) return;
    // A copy is needed because setRenamed clears the stored asset on the next line. With it
    // cleared, a second commit returns early.
    const OfficeAsset asset = *renamed_;
    setRenamed(std::nullopt);
    model_.rename(asset, newName_);
}

void AssetLibraryPage::renameClosed() {
    setRenamed(std::nullopt);
}

void AssetLibraryPage::setDeleting(std::optional<OfficeAsset> asset) {
    setNotifying(this, &AssetLibraryPage::deletingChanged, deleting_, std::move(asset));
}

void AssetLibraryPage::confirmTrash() {
    if (!deleting_) return;
    // Copied for the same reason as in commitRename: setDeleting empties deleting_ before the
    // asset is used.
    const OfficeAsset asset = *deleting_;
    setDeleting(std::nullopt);
    try {
        model_.moveToTrash(asset);
    } catch (const std::exception& failure) {
        report(failure);
        return;
    }
    // Reached only when the move succeeded; after a failure the list stays as it was and the error
    // is shown.
    model_.reload();
}

void AssetLibraryPage::trashClosed() {
    setDeleting(std::nullopt);
}

// Searches all items, not just the visible ones. With several urls, the first match in the model's
// order wins, whatever the order of the urls.
std::optional<OfficeAsset> AssetLibraryPage::contextMenuAsset(const std::vector<std::filesystem::path>& urls) const {
    for (const auto& asset : model_.items())
        if (std::ranges::find(urls, asset.url) != urls.end()) return asset;
    return std::nullopt;
}

void AssetLibraryPage::exportAsset(const OfficeAsset& asset) {
    model_.exportCopy(asset);
}

void AssetLibraryPage::duplicate(const OfficeAsset& asset) {
    try {
        model_.duplicate(asset);
    } catch (const std::exception& failure) {
        report(failure);
        return;
    }
    model_.reload();
}

void AssetLibraryPage::rename(const OfficeAsset& asset) {
    // Set before setRenamed signals, so a listener that opens the rename prompt already finds the
    // current name.
    newName_ = asset.baseName();
    setRenamed(asset);
}

void AssetLibraryPage::reveal(const OfficeAsset& asset) {
    // The service is optional; without one the command does nothing.
    if (services_.reveal) services_.reveal(asset.url);
}

void AssetLibraryPage::deleteAsset(const OfficeAsset& asset) {
    setDeleting(asset);
}

// The mark has changed in memory even when saving it failed, so the button follows it either way.
void AssetLibraryPage::toggleFavorite(const OfficeAsset& asset) {
    try {
        model_.toggleFavorite(asset);
    } catch (const std::exception& failure) {
        report(failure);
        return;
    }
    model_.reload();
}

void AssetLibraryPage::inspect(const OfficeAsset& asset) {
    if (services_.inspect) services_.inspect(asset.url);
}

// Import is offered always, the other commands only while a visible item is selected. The result
// is a snapshot, to be fetched again after actionsChanged.
WorkspaceActions AssetLibraryPage::workspaceActions() {
    WorkspaceActions actions;
    actions.importFiles = [this] { openPicker(); };
    const auto selected = selectedItem();
    if (!selected) return actions;
    // Each command captures its own copy of the asset, so it acts on the item selected when the
    // actions were built, even if the selection moves on. They also capture this and must not be
    // called after the page is gone.
    const OfficeAsset asset = *selected;
    actions.duplicate = [this, asset] { duplicate(asset); };
    actions.rename = [this, asset] { rename(asset); };
    actions.deleteItem = [this, asset] { deleteAsset(asset); };
    actions.exportCopy = [this, asset] { exportAsset(asset); };
    actions.reveal = [this, asset] { reveal(asset); };
    return actions;
}

void AssetLibraryPage::dismissError() {
    model_.setError(std::nullopt);
}

// The collection's own failures word their own sentence; anything else is worded as the app words errors.
void AssetLibraryPage::report(const std::exception& failure) {
    if (dynamic_cast<const AssetLibraryError*>(&failure)) return model_.setError(failure.what());
    model_.setError(userMessage(failure));
}

}  // namespace Tavolin
