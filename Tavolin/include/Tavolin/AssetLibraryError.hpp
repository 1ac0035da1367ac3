#pragma once
// The failures of the template collection's file operations, each a sentence
// for the page's alert (what() returns it) built from the case, the file's
// name and the system's own description of what went wrong.
#include <stdexcept>
#include <string>
#include <system_error>

namespace Tavolin {

class AssetLibraryError : public std::runtime_error {
public:
    enum class Kind {
        folderUnavailable,  // no absolute data folder could be found
        folderNotCreated,
        folderNotListed,
        favoritesNotRead,
        favoritesNotSaved,
        notDuplicated,
        notRenamed,
        notMovedToTrash,
        notExported,
        notInCollection,  // an asset that is not a visible file directly inside the collection folder
    };

    /// `fileName` names the asset where the case has one; `detail` is the cause's description.
    AssetLibraryError(Kind kind, std::string fileName = {}, std::string detail = {});

    Kind kind() const { return kind_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& detail() const { return detail_; }

    /// The cause in our own words for `detail`, for the system errors users can
    /// act on; empty for anything else, whose own text means nothing to users.
    static std::string detailOf(const std::exception& cause);
    static std::string detailOf(const std::error_code& code);

private:
    Kind kind_;
    std::string fileName_;
    std::string detail_;
};

}  // namespace Tavolin
