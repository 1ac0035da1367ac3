#pragma once
// The collection of imported Office templates and themes. So far it makes
// sure its folder exists and lists the files in it; the template collection
// pages build the rest.
#include <QObject>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tavolin {

class AssetLibraryModel : public QObject {
    Q_OBJECT

public:
    /// Without a folder: "Office Assets" in the app's Application Support folder.
    explicit AssetLibraryModel(std::optional<std::filesystem::path> folder = std::nullopt, QObject* parent = nullptr);

    const std::filesystem::path& folder() const { return folder_; }
    /// The collection's files by name.
    const std::vector<std::filesystem::path>& items() const { return items_; }
    const std::optional<std::string>& error() const { return error_; }

    /// Creates the folder when missing and lists its templates and themes.
    void reload();

Q_SIGNALS:
    void itemsChanged();
    void errorChanged();

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> items_;
    std::optional<std::string> error_;
};

}  // namespace Tavolin
