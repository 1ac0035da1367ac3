/*
 * Turns a failure kind, an optional file name and an optional detail into one finished sentence
 * for the user. The constructor builds it once and hands it to std::runtime_error, so what()
 * returns text that is ready to show. The detailOf overloads supply the detail: they translate
 * system error codes into short clauses without a full stop, because ending() adds it.
 */
#include <Tavolin/AssetLibraryError.hpp>

#include "AssetFiles.hpp"

#include <system_error>

namespace Tavolin {

namespace {

std::string quoted(const std::string& fileName) {
    return "\"" + AssetFiles::printableFileName(fileName) + "\"";
}

// ": " and the detail when there is one, then the full stop.
std::string ending(const std::string& detail) {
    return detail.empty() ? "." : ": " + detail + ".";
}

// Kinds that concern the whole folder or the favorites leave fileName out of the sentence. With
// folderNotCreated and the detail "the disk is full" the result is "The template collection folder
// could not be created: the disk is full."
std::string describe(AssetLibraryError::Kind kind, const std::string& fileName, const std::string& detail) {
    using Kind = AssetLibraryError::Kind;
    switch (kind) {
        case Kind::folderUnavailable:
            return "Tavolin could not find its data folder, so the template collection is unavailable. Make sure "
                   "HOME names your home folder.";
        case Kind::folderNotCreated:
            return "The template collection folder could not be created" + ending(detail);
        case Kind::folderNotListed:
            return "The template collection folder could not be read" + ending(detail);
        case Kind::favoritesNotRead:
            return "The list of favorites could not be read" + ending(detail);
        case Kind::favoritesNotSaved:
            return "The list of favorites could not be saved" + ending(detail);
        case Kind::notDuplicated:
            return quoted(fileName) + " could not be duplicated" + ending(detail);
        case Kind::notRenamed:
            return quoted(fileName) + " could not be renamed" + ending(detail);
        case Kind::notMovedToTrash:
            return quoted(fileName) + " could not be moved to the Trash" + ending(detail);
        case Kind::notExported:
            return quoted(fileName) + " could not be exported" + ending(detail);
        case Kind::notInCollection:
            return quoted(fileName) + " is not in the template collection.";
    }
    // Reached when kind matches no case above, so the function still returns a sentence.
    return "The template collection could not finish this" + ending(detail);
}

}  // namespace

// The base class is initialised before the members, so describe() reads both strings before they
// are moved from.
AssetLibraryError::AssetLibraryError(Kind kind, std::string fileName, std::string detail)
    : std::runtime_error(describe(kind, fileName, detail)),
      kind_(kind),
      fileName_(std::move(fileName)),
      detail_(std::move(detail)) {}

// Only a std::system_error, which std::filesystem::filesystem_error derives from, carries a code
// to translate. Other exceptions give an empty detail, so their own text stays out of the message.
std::string AssetLibraryError::detailOf(const std::exception& cause) {
    const auto* system = dynamic_cast<const std::system_error*>(&cause);
    return system ? detailOf(system->code()) : std::string();
}

std::string AssetLibraryError::detailOf(const std::error_code& code) {
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        return "Tavolin is not allowed to use it";
    if (code == std::errc::no_space_on_device) return "the disk is full";
    if (code == std::errc::no_such_file_or_directory) return "it is no longer there";
    if (code == std::errc::file_exists) return "a file of that name is already there";
    if (code == std::errc::read_only_file_system) return "the disk can only be read";
    // A code not listed above adds no detail, and ending() then closes the sentence with a plain
    // full stop.
    return {};
}

}  // namespace Tavolin
