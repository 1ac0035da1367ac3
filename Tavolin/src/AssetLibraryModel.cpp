/*
 * Keeps the template files of one folder as a list with favorites, filters and sorting, and runs
 * the file operations on them. reload() reads the folder and the favorites file into memory, and
 * visibleItems() computes the filtered, sorted view afresh at each call. Imports and exports do
 * their file work on a worker and return to the GUI thread before they touch the model. Callers
 * must mind two ways of reporting: duplicate, toggleFavorite and moveToTrash throw
 * AssetLibraryError, while reload, importFiles, rename and exportCopy report through setError.
 */
#include <Tavolin/AssetLibraryModel.hpp>

#include "AssetFiles.hpp"

#include <PPTXAdapter/OfficeAssetValidator.hpp>
#include <Tavolin/ChangeNotification.hpp>
#include <Platform/Files.hpp>
#include <Platform/JSON.hpp>
#include <Platform/Tasks.hpp>
#include <Platform/Text.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <system_error>

namespace Tavolin {

namespace fs = std::filesystem;
using Kind = AssetLibraryError::Kind;

/// The files of one import that are still to copy, and those that failed so far.
struct AssetLibraryModel::ImportBatch {
    std::vector<fs::path> picked;
    // Index of the next file to take. It moves on before that file's copy starts, so it counts
    // files begun, not files finished.
    std::size_t next = 0;
    // Bare file names in the order picked, which finishImport lists in its message.
    std::vector<std::string> failed;
};

namespace {

// Runs `work` on a worker and hands its failure (or none) to `done` on the GUI thread.
void runInBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    // The task runs after this function has returned, so both callables are moved into it and must
    // own whatever they use there.
    Platform::ThreadPool::shared().submit([work = std::move(work), done = std::move(done)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            // The exception is carried as a pointer so that it can cross to the GUI thread, where
            // done decides what to tell the user.
            failure = std::current_exception();
        }
        // Without an application object there is no event loop to deliver to, so the result is
        // dropped and done does not run.
        auto* application = QCoreApplication::instance();
        if (!application) return;
        // The queued connection posts the call to the thread that the application object lives in.
        // It runs there once the event loop gets to it, not inside this task.
        QMetaObject::invokeMethod(
            application, [done, failure] { done(failure); }, Qt::QueuedConnection);
    });
}

// Rethrowing is how the exception behind the pointer is reached. The pointer must not be null,
// since std::rethrow_exception has no defined behaviour for null; exportCopy tests it first.
std::string detailOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return AssetLibraryError::detailOf(error);
    } catch (...) {
        return {};
    }
}

// A picked path that ends in a separator names the folder or file before it.
fs::path withoutTrailingSeparator(const fs::path& path) {
    // For "/a/b/" has_filename() is false and parent_path() gives "/a/b". Without this step
    // filename() would be empty and importNext would list the entry as failed.
    return path.has_filename() ? path : path.parent_path();
}

}  // namespace

// The export panel is not set here. It comes through setExportPanel, and exportCopy returns
// quietly while there is none.
AssetLibraryServices AssetLibraryServices::system() {
    AssetLibraryServices services;
    services.validate = [](const std::vector<std::uint8_t>& bytes, const std::string& extension) {
        PPTXAdapter::OfficeAssetValidator::validate(bytes, extension);
    };
    services.moveToTrash = [](const fs::path& path) { Platform::moveToTrash(path); };
    return services;
}

AssetLibraryModel::AssetLibraryModel(std::optional<fs::path> folder, QObject* parent)
    : AssetLibraryModel(std::move(folder), AssetLibraryServices::system(), parent) {}

// Without a given folder the collection lives in "Office Assets" under the application support
// folder. Nothing is listed here, so the model has no items until reload() runs.
AssetLibraryModel::AssetLibraryModel(std::optional<fs::path> folder, AssetLibraryServices services, QObject* parent)
    : QObject(parent),
      folder_(folder ? *folder : Platform::applicationSupportFolder() / "Office Assets"),
      services_(std::move(services)) {}

// Defaulted here because ImportBatch is a complete type only in this file, and destroying batch_
// needs its full definition.
AssetLibraryModel::~AssetLibraryModel() = default;

void AssetLibraryModel::setError(std::optional<std::string> message) {
    if (assignIfChanged(error_, std::move(message))) Q_EMIT errorChanged();
}

void AssetLibraryModel::setQuery(std::string query) {
    // The value is stored before the signals go out, so a slot that reads it back sees the new
    // one. The visible list depends on the query, so its signal follows too; the other filter
    // setters keep the same order.
    if (!assignIfChanged(query_, std::move(query))) return;
    Q_EMIT queryChanged();
    Q_EMIT visibleItemsChanged();
}

void AssetLibraryModel::setCategory(std::string category) {
    if (!assignIfChanged(category_, std::move(category))) return;
    Q_EMIT categoryChanged();
    Q_EMIT visibleItemsChanged();
}

void AssetLibraryModel::setFavoritesOnly(bool favoritesOnly) {
    if (!assignIfChanged(favoritesOnly_, favoritesOnly)) return;
    Q_EMIT favoritesOnlyChanged();
    Q_EMIT visibleItemsChanged();
}

void AssetLibraryModel::setNewestFirst(bool newestFirst) {
    if (!assignIfChanged(newestFirst_, newestFirst)) return;
    Q_EMIT newestFirstChanged();
    Q_EMIT visibleItemsChanged();
}

void AssetLibraryModel::setItems(std::vector<OfficeAsset> items) {
    if (!assignIfChanged(items_, std::move(items))) return;
    Q_EMIT itemsChanged();
    Q_EMIT visibleItemsChanged();
}

void AssetLibraryModel::setFavorites(std::set<std::string> favorites) {
    if (!assignIfChanged(favorites_, std::move(favorites))) return;
    Q_EMIT favoritesChanged();
    // Favorites affect the visible list only while the favorites filter is on, so otherwise views
    // need not refresh it.
    if (favoritesOnly_) Q_EMIT visibleItemsChanged();
}

void AssetLibraryModel::setWorking(bool working) {
    if (assignIfChanged(isWorking_, working)) Q_EMIT isWorkingChanged();
}

void AssetLibraryModel::setExportPanel(
    std::function<std::optional<std::filesystem::path>(const ExportRequest&)> panel) {
    services_.chooseExportDestination = std::move(panel);
}

std::vector<OfficeAsset> AssetLibraryModel::visibleItems() const {
    std::vector<OfficeAsset> visible;
    for (const auto& asset : items_) {
        // allCategories is the value that switches this filter off. An asset must pass all three
        // tests to be shown.
        if (category_ != allCategories && asset.kind() != category_) continue;
        if (favoritesOnly_ && !favorites_.contains(asset.fileName())) continue;
        // Only the base name is searched: the query "potx" finds no file by its extension.
        if (!query_.empty() && !Platform::localizedStandardContains(asset.baseName(), query_)) continue;
        visible.push_back(asset);
    }
    // With newestFirst_ set, later times come first and equal times fall back to name order;
    // otherwise the name alone decides. The stable sort keeps the order of items_ for names that
    // compare as equal.
    std::ranges::stable_sort(visible, [this](const OfficeAsset& a, const OfficeAsset& b) {
        if (newestFirst_ && a.modified != b.modified) return a.modified > b.modified;
        return Platform::localizedStandardCompare(a.fileName(), b.fileName()) < 0;
    });
    return visible;
}

// A folder that is not absolute would put the collection wherever the app was started.
void AssetLibraryModel::requireFolder() const {
    if (!folder_.is_absolute()) throw AssetLibraryError(Kind::folderUnavailable);
}

// Operations act only on visible files directly inside the collection folder.
fs::path AssetLibraryModel::memberPath(const OfficeAsset& asset) const {
    requireFolder();
    const std::string name = asset.fileName();
    // Appending an empty component gives both sides a trailing separator, so "/a/b" and "/a/b/"
    // count as the same folder. The comparison is on the text of the paths alone; links are not
    // resolved.
    const bool inFolder = asset.url.parent_path().lexically_normal() / "" == folder_.lexically_normal() / "";
    if (!inFolder || name.empty() || name.starts_with('.')) throw AssetLibraryError(Kind::notInCollection, name);
    // The path is rebuilt from folder_ so that it is spelled like the destinations built here,
    // which lets rename compare the two directly.
    return folder_ / name;
}

void AssetLibraryModel::reload() {
    try {
        requireFolder();
        std::error_code error;
        // A folder that already exists is not an error for create_directories, so this runs on
        // each reload.
        fs::create_directories(folder_, error);
        if (error) throw AssetLibraryError(Kind::folderNotCreated, {}, AssetLibraryError::detailOf(error));
        // The items are set before the favorites are read, so a damaged favorites file still
        // leaves a fresh list. A successful reload does not clear an earlier error.
        setItems(listAssets());
        readFavorites();
    } catch (const AssetLibraryError& failure) {
        setError(failure.what());
    }
}

// Any one entry that cannot be read fails the whole listing.
std::vector<OfficeAsset> AssetLibraryModel::listAssets() const {
    std::vector<OfficeAsset> items;
    std::error_code error;
    // The error_code overloads report failures through the shared variable instead of throwing.
    // The first error ends the loop, and the check after it turns the code into folderNotListed,
    // so a partial list is not returned.
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        // Hidden names are skipped here just as memberPath refuses them, so every listed item
        // passes that check.
        if (path.filename().string().starts_with('.')) continue;
        if (!PPTXAdapter::OfficeAssetValidator::extensions().contains(lowerCaseExtension(path))) continue;
        // A link is not a regular file, even when it points at one.
        const fs::file_status status = entry->symlink_status(error);
        if (error) break;
        if (!fs::is_regular_file(status)) continue;
        OfficeAsset asset{.url = path};
        const std::uintmax_t size = entry->file_size(error);
        if (error) break;
        asset.size = static_cast<std::int64_t>(size);
        asset.modified = entry->last_write_time(error);
        if (error) break;
        items.push_back(std::move(asset));
    }
    if (error) throw AssetLibraryError(Kind::folderNotListed, {}, AssetLibraryError::detailOf(error));
    return items;
}

// A missing file is no failure; an unreadable one keeps the favourites as they were.
void AssetLibraryModel::readFavorites() {
    const fs::path file = folder_ / favoritesFileName;
    std::error_code missing;
    // Returns only when the file is known to be absent. If the check itself fails, the read below
    // is still tried, and its failure gives the reason shown to the user.
    if (!fs::exists(file, missing) && !missing) return;
    // Names gather in a local set, so a failure halfway through leaves favorites_ whole. Repeated
    // names in the file merge into one.
    std::set<std::string> favorites;
    try {
        const auto bytes = AssetFiles::readRegularFile(file, favoritesSizeLimit);
        const auto names = Platform::JSON::parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        if (!names.is_array())
            throw Platform::JSON::DecodingError(std::string("expected an array of file names, found ") +
                                                names.type_name());
        for (const auto& name : names) favorites.insert(Platform::JSON::decodeString(name));
    } catch (const Platform::JSON::DecodingError&) {
        // The JSON library's own text means nothing to the user.
        throw AssetLibraryError(Kind::favoritesNotRead, {}, "it is not a list of file names");
    } catch (const std::exception& failure) {
        throw AssetLibraryError(Kind::favoritesNotRead, {}, AssetLibraryError::detailOf(failure));
    }
    setFavorites(std::move(favorites));
}

void AssetLibraryModel::saveFavorites() {
    requireFolder();
    std::string text;
    try {
        // A set is written as a JSON array, the form readFavorites insists on. dump() throws on a
        // string that is not valid UTF-8, and it runs before the file is touched, so the saved
        // list survives such a failure.
        text = nlohmann::json(favorites_).dump();
    } catch (const nlohmann::json::exception&) {
        throw AssetLibraryError(Kind::favoritesNotSaved, {}, "a file name is not valid UTF-8");
    }
    try {
        Platform::writeFileAtomically(folder_ / favoritesFileName,
                                      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const std::system_error& failure) {
        throw AssetLibraryError(Kind::favoritesNotSaved, {}, AssetLibraryError::detailOf(failure));
    }
}

fs::path AssetLibraryModel::uniqueDestination(const std::string& base, const std::string& extension) const {
    return AssetFiles::uniqueDestination(folder_, base, extension);
}

void AssetLibraryModel::importFiles(const std::vector<fs::path>& urls) {
    // There is one batch_ slot, so a second import must wait until finishImport has cleared the
    // working flag.
    if (isWorking_) {
        setError(importBusyMessage);  // never dropped without a word
        return;
    }
    setWorking(true);
    batch_ = std::make_unique<ImportBatch>();
    batch_->picked = urls;
    importNext();
}

// Files of a batch are copied one after another, each destination chosen
// here, once the files before it have arrived.
void AssetLibraryModel::importNext() {
    // Each turn either records a failure and goes on, or starts one background copy and returns;
    // finishImportOf calls back in here when that copy ends. With three files of which the second
    // is hidden, the first is copied, the second goes to failed, the third is copied, and then
    // finishImport runs. An empty selection goes straight to finishImport.
    while (batch_->next < batch_->picked.size()) {
        const fs::path source = withoutTrailingSeparator(batch_->picked[batch_->next++]);
        const std::string name = source.filename().string();
        // A hidden or control-character name would land out of sight or garble the failure message.
        if (!folder_.is_absolute() || name.empty() || name.starts_with('.') || AssetFiles::hasControlCharacters(name)) {
            batch_->failed.push_back(name);
            continue;
        }
        const fs::path destination = uniqueDestination(source.stem().string(), lowerCaseExtension(source));
        // The pointer becomes null if the model is destroyed during the copy, and the result is
        // then ignored. The worker gets copies of the paths and of validate, so it does not use
        // the model.
        QPointer<AssetLibraryModel> model(this);
        runInBackground(
            [source, destination, validate = services_.validate] {
                AssetFiles::importCopy(source, destination, importSizeLimit, validate);
            },
            [model, source](std::exception_ptr failure) {
                if (model) model->finishImportOf(source, failure == nullptr);
            });
        return;
    }
    finishImport();
}

void AssetLibraryModel::finishImportOf(const fs::path& source, bool imported) {
    if (!imported) batch_->failed.push_back(source.filename().string());
    importNext();
}

void AssetLibraryModel::finishImport() {
    // The batch moves into a local first, so batch_ is already empty when the signals below reach
    // their slots.
    const auto batch = std::move(batch_);
    // The reload comes before the import message because it may set an error of its own; the list
    // of failed files then replaces it.
    reload();
    if (!batch->failed.empty()) {
        // This newline and the one before the first name leave a blank line between the message
        // and the names.
        std::string message = std::string(importFailedMessage) + "\n";
        for (const auto& name : batch->failed) message += "\n" + AssetFiles::printableFileName(name);
        setError(message);
    }
    // Cleared last, so a slot that calls importFiles during the signals above gets the busy
    // message instead of starting a new batch.
    setWorking(false);
}

// The copy enters items_ only at the next reload(), which this method leaves to the caller.
void AssetLibraryModel::duplicate(const OfficeAsset& asset) {
    const fs::path url = memberPath(asset);
    const fs::path destination = uniqueDestination(asset.baseName(), lowerCaseExtension(url));
    try {
        Platform::copyNoReplace(url, destination);
    } catch (const std::system_error& failure) {
        throw AssetLibraryError(Kind::notDuplicated, asset.fileName(), AssetLibraryError::detailOf(failure));
    }
}

// newName comes without an extension: the file keeps its own, in lower case. Renaming "old.POTX"
// to "Deck" gives "Deck.potx".
void AssetLibraryModel::rename(const OfficeAsset& asset, const std::string& newName) {
    const std::string name = QString::fromStdString(newName).trimmed().toStdString();
    // A slash would make the name a path into another folder, and a leading dot would hide the
    // file from listAssets.
    if (name.empty() || name.find_first_of("/:") != std::string::npos || name.starts_with('.')) {
        setError(badNameMessage);
        return;
    }
    if (AssetFiles::hasControlCharacters(name)) {
        setError(controlCharacterNameMessage);
        return;
    }
    try {
        const fs::path url = memberPath(asset);
        const fs::path destination = folder_ / (name + "." + lowerCaseExtension(url));
        // An unchanged name ends here, because moveNoReplace would otherwise be asked to move a
        // file onto itself.
        if (destination == url) return;
        moveAsset(url, destination);
    } catch (const AssetLibraryError& failure) {
        setError(failure.what());
        return;
    }
    reload();
}

// The favourite mark moves with the file; the favourites are rewritten only when it had one.
void AssetLibraryModel::moveAsset(const fs::path& from, const fs::path& to) {
    try {
        Platform::moveNoReplace(from, to);
    } catch (const std::system_error& failure) {
        throw AssetLibraryError(Kind::notRenamed, from.filename().string(), AssetLibraryError::detailOf(failure));
    }
    // The change is made on a copy so that setFavorites can compare it with the old set and emit
    // its signals.
    auto favorites = favorites_;
    if (favorites.erase(from.filename().string()) == 0) return;
    favorites.insert(to.filename().string());
    setFavorites(std::move(favorites));
    saveFavorites();
}

void AssetLibraryModel::toggleFavorite(const OfficeAsset& asset) {
    // Called for its checks alone: it throws when the asset is not a member of the collection.
    memberPath(asset);
    // A name the favourites file cannot hold would make every later save fail.
    if (Platform::repairUTF8(asset.fileName()) != asset.fileName())
        throw AssetLibraryError(Kind::favoritesNotSaved, {}, "the file name is not valid UTF-8");
    auto favorites = favorites_;
    // insert() reports false when the name was already there, which means that this toggle has to
    // remove it.
    if (!favorites.insert(asset.fileName()).second) favorites.erase(asset.fileName());
    setFavorites(std::move(favorites));
    saveFavorites();
}

void AssetLibraryModel::moveToTrash(const OfficeAsset& asset) {
    const fs::path url = memberPath(asset);
    try {
        // The file goes first, so a failed move leaves the favorite mark in place. The item itself
        // stays in items_ until the next reload().
        services_.moveToTrash(url);
    } catch (const std::exception& failure) {
        throw AssetLibraryError(Kind::notMovedToTrash, asset.fileName(), AssetLibraryError::detailOf(failure));
    }
    auto favorites = favorites_;
    favorites.erase(asset.fileName());
    // For a file that was no favorite the set is unchanged and no signal goes out, though the
    // favorites file is still written.
    setFavorites(std::move(favorites));
    saveFavorites();
}

void AssetLibraryModel::exportCopy(const OfficeAsset& asset) {
    fs::path url;
    try {
        url = memberPath(asset);
    } catch (const AssetLibraryError& failure) {
        setError(failure.what());
        return;
    }
    if (!services_.chooseExportDestination) return;
    const auto chosen = services_.chooseExportDestination({asset.fileName(), lowerCaseExtension(url), asset.kind()});
    // A cancelled panel gives no value. Choosing the asset's own file would copy it onto itself,
    // so that ends here as well.
    if (!chosen || Platform::isSameFile(*chosen, url)) return;
    QPointer<AssetLibraryModel> model(this);
    // Unlike an import, an export does not set the working flag or reload, since the collection
    // does not change. A successful one ends without any message.
    runInBackground([source = url, destination = *chosen] { AssetFiles::writeCopy(source, destination); },
                    [model, name = asset.fileName()](std::exception_ptr failure) {
                        if (model && failure)
                            model->setError(AssetLibraryError(Kind::notExported, name, detailOf(failure)).what());
                    });
}

}  // namespace Tavolin
