#include <Tavolin/AssetLibraryError.hpp>

#include "AssetFiles.hpp"

#include <system_error>

namespace Tavolin {

namespace {

std::string quoted(const std::string& fileName) {
    return "\"" + AssetFiles::printableFileName(fileName) + "\"";
}

std::string describe(AssetLibraryError::Kind kind, const std::string& fileName, const std::string& detail) {
    using Kind = AssetLibraryError::Kind;
    switch (kind) {
        case Kind::folderUnavailable:
            return "Tavolin could not find its data folder, so the template collection is unavailable. Make sure "
                   "HOME names your home folder.";
        case Kind::folderNotCreated:
            return "The template collection folder could not be created: " + detail + ".";
        case Kind::folderNotListed:
            return "The template collection folder could not be read: " + detail + ".";
        case Kind::favoritesNotRead:
            return "The list of favorites could not be read: " + detail + ".";
        case Kind::favoritesNotSaved:
            return "The list of favorites could not be saved: " + detail + ".";
        case Kind::notDuplicated:
            return quoted(fileName) + " could not be duplicated: " + detail + ".";
        case Kind::notRenamed:
            return quoted(fileName) + " could not be renamed: " + detail + ".";
        case Kind::notMovedToTrash:
            return quoted(fileName) + " could not be moved to the Trash: " + detail + ".";
        case Kind::notExported:
            return quoted(fileName) + " could not be exported: " + detail + ".";
        case Kind::notInCollection:
            return quoted(fileName) + " is not in the template collection.";
    }
    return detail;
}

}  // namespace

AssetLibraryError::AssetLibraryError(Kind kind, std::string fileName, std::string detail)
    : std::runtime_error(describe(kind, fileName, detail)),
      kind_(kind),
      fileName_(std::move(fileName)),
      detail_(std::move(detail)) {}

std::string AssetLibraryError::detailOf(const std::exception& cause) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&cause)) return system->code().message();
    return cause.what();
}

}  // namespace Tavolin
