/*
 * Manages a folder of font scheme files and a folder of color scheme files: listing, saving,
 * updating, restoring, deleting, duplicating, renaming and importing. Each of these operations
 * locks operationMutex_ at the start, and the private helpers run under that lock without taking
 * it. New content goes to a temporary file first and is then moved into place, and existing
 * content is backed up before it is replaced or deleted. Disk access goes through the FileSystem
 * object, whose exceptions are turned into PresentationThemeError, or into an unreadable entry
 * while listing.
 */
#include "Themes/ThemeLibrary.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>
#include <Platform/Text.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <Themes/SchemeFileCodec.hpp>
#include <Themes/ThemeValidator.hpp>

namespace Themes {
namespace fs = std::filesystem;
using PresentationModel::PresentationThemeError;

namespace {

// Unique names are searched for this long before the last EEXIST is reported.
constexpr int maximumNameAttempts = 10000;

// For system errors only the message of the code is used, since what() may add text that means
// little to a user.
std::string describe(const std::exception& error) {
    if (const auto* systemError = dynamic_cast<const std::system_error*>(&error)) return systemError->code().message();
    return error.what();
}

// Tells a name clash from other failures, so callers can try another name or report that the item
// already exists.
bool isExistingItem(const std::exception& error) {
    const auto* systemError = dynamic_cast<const std::system_error*>(&error);
    return systemError != nullptr && systemError->code() == std::errc::file_exists;
}

std::string lastComponent(const fs::path& path) {
    return path.filename().string();
}
std::string baseName(const fs::path& path) {
    // Only the last extension is dropped, so "Office.v2.xml" gives "Office.v2".
    return path.stem().string();
}

PresentationThemeError alreadyExists(std::string_view name) {
    return PresentationThemeError::writeFailed("\"" + std::string(name) + "\" already exists");
}

// Copies the file into the folder under the first name nameFor(1), nameFor(2),
// ... that no item holds yet; a name another program takes meanwhile is passed
// over too. Any other failure, or running out of names, is failure(error).
template <class NameFor, class Failure>
fs::path copyToFirstFreeName(FileSystem& fileSystem, const fs::path& file, const fs::path& folder, NameFor nameFor,
                             Failure failure) {
    // Attempts count from 1 because nameFor treats the first name specially, usually by leaving
    // out the number.
    for (int attempt = 1; attempt <= maximumNameAttempts; ++attempt) {
        const fs::path destination = folder / nameFor(attempt);
        // Passes over names known to be taken without starting a copy. It is only a shortcut:
        // copyNoReplace below has the final say if the name is taken in between.
        if (fileSystem.exists(destination)) continue;
        try {
            fileSystem.copyNoReplace(file, destination);
            return destination;
        } catch (const std::exception& error) {
            // On the last attempt a clash is no longer passed over but reported like any other
            // error.
            if (isExistingItem(error) && attempt < maximumNameAttempts) continue;
            throw failure(error);
        }
    }
    // Reached when the check at the top of the loop skipped the last name as well, so there is no
    // caught error to pass on and one is made.
    throw failure(std::system_error(std::make_error_code(std::errc::file_exists)));
}

bool hasXMLExtension(const fs::path& path) {
    return Platform::equalsIgnoringASCIICase(path.extension().string(), ".xml");
}

// C0 controls (NUL included), DEL and the C1 controls U+0080 to U+009F.
bool containsControlCharacter(std::string_view text) {
    // Reads the text as UTF-8, where U+0080 to U+009F take two bytes: 0xC2 and then 0x80 to 0x9F.
    // So C2 85 is found, while C2 A0, a no-break space, passes.
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte == 0xC2 && index + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[index + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

void validateFileName(std::string_view name) {
    // The early checks look at the trimmed name, so a name made only of blanks is reported as
    // empty and not as having spaces at its ends.
    const std::string_view trimmed = Platform::trimmingBlanks(name);
    if (trimmed.empty()) throw PresentationThemeError::validationFailed("name must not be empty");
    if (trimmed.front() == '.') throw PresentationThemeError::validationFailed("name must not start with a dot");
    // The name is joined to a folder path later, and a "/" in it would point into another folder.
    if (trimmed.find_first_of("/:") != std::string_view::npos) {
        throw PresentationThemeError::validationFailed("name must not contain \"/\" or \":\"");
    }
    // The name is refused rather than quietly trimmed, so the file gets exactly the name the
    // caller passed.
    if (trimmed.size() != name.size()) {
        throw PresentationThemeError::validationFailed("name must not begin or end with spaces");
    }
    // A NUL would cut the name short at the system call; other controls make
    // names that Office and file managers cannot show.
    if (containsControlCharacter(name)) {
        throw PresentationThemeError::validationFailed("name must not contain control characters");
    }
}

// Office ignores a font scheme without a Latin typeface in either role.
void validateFonts(const ThemeFontScheme& scheme) {
    std::string words;
    // Only errors about a missing Latin font stop the save; other issues from the validator are
    // passed over here. If both roles lack one, the words join to "headings and body", in the
    // validator's order.
    for (const ThemeValidationIssue& issue : ThemeValidator::validate(scheme)) {
        const auto* missing = std::get_if<ThemeValidationIssue::MissingLatinFont>(&issue.kind);
        if (!issue.isError || missing == nullptr) continue;
        if (!words.empty()) words += " and ";
        words += missing->role == ThemeFontRole::major ? "headings" : "body";
    }
    if (words.empty()) return;
    throw PresentationThemeError::validationFailed("no Latin typeface for " + words +
                                                   " \u2014 PowerPoint ignores schemes without one");
}

// Gives a scheme without a name inside its file something to show, namely the file's base name.
std::string nameOr(std::string name, const std::string& fallback) {
    return name.empty() ? fallback : name;
}

ThemeFontScheme readFontScheme(std::span<const std::uint8_t> bytes, const fs::path& file) {
    SchemeFileCodec::ParsedFontScheme parsed = SchemeFileCodec::parseFontScheme(bytes, lastComponent(file));
    // The file path serves as the ID, so a scheme gets a different ID after its file is renamed or
    // moved.
    return ThemeFontScheme{ThemeID(file.string()), nameOr(std::move(parsed.name), baseName(file)),
                           std::move(parsed.major), std::move(parsed.minor)};
}

ThemeColorScheme readColorScheme(std::span<const std::uint8_t> bytes, const fs::path& file) {
    SchemeFileCodec::ParsedColorScheme parsed = SchemeFileCodec::parseColorScheme(bytes, lastComponent(file));
    std::optional<ThemeColorScheme> scheme = ThemeColorScheme::make(
        ThemeID(file.string()), nameOr(std::move(parsed.name), baseName(file)), std::move(parsed.colors));
    // The parser can return a color map with gaps; make turns that into nullopt, reported here
    // with the file name.
    if (!scheme) throw PresentationThemeError::invalidTheme(lastComponent(file), "missing color slot(s)");
    return std::move(*scheme);
}

}  // namespace

// A null file system or an empty clock is replaced by the platform's own, so callers pass these
// only to substitute them, for example to fix the time in backup names.
ThemeLibrary::ThemeLibrary(Configuration configuration, std::shared_ptr<FileSystem> fileSystem, Clock clock)
    : configuration_(std::move(configuration)),
      fileSystem_(fileSystem ? std::move(fileSystem) : std::make_shared<PlatformFileSystem>()),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

fs::path ThemeLibrary::defaultBackupFolder() {
    return Platform::applicationSupportFolder() / "Theme Library Backups";
}

// Listing

template <class Scheme, class Read>
LibraryListing<Scheme> ThemeLibrary::list(const fs::path& folder, Read read) {
    // A folder that does not exist yet gives an empty listing, not an error. A folder that exists
    // but cannot be listed throws below.
    if (!fileSystem_->exists(folder)) return {};
    std::vector<FileSystem::Entry> entries;
    try {
        entries = fileSystem_->listFolder(folder);
    } catch (const std::exception&) {
        throw PresentationThemeError::themeFolderUnavailable();
    }
    LibraryListing<Scheme> listing;
    for (const FileSystem::Entry& entry : entries) {
        // The extension is compared without regard to case, so "Office.XML" is listed. Temporary
        // files from writeAtomically end in ".tmp" and are passed over, even if one is left
        // behind.
        if (!hasXMLExtension(entry.path)) continue;
        try {
            const std::vector<std::uint8_t> bytes = fileSystem_->readFile(entry.path);
            // The displayed name comes from the file, not from the name stored inside it, so the
            // two can differ.
            listing.schemes.push_back({entry.path, baseName(entry.path), read(bytes, entry.path), entry.modifiedAt});
        } catch (const std::exception& error) {
            // One bad file never hides the others.
            listing.unreadable.push_back({entry.path, describe(error)});
        }
    }
    // The stable sort keeps entries whose names compare equal in the order the folder listing gave
    // them.
    std::stable_sort(listing.schemes.begin(), listing.schemes.end(), [](const auto& a, const auto& b) {
        return Platform::localizedStandardCompare(a.displayName, b.displayName) < 0;
    });
    return listing;
}

LibraryListing<ThemeFontScheme> ThemeLibrary::fontSchemes() {
    const std::scoped_lock lock(operationMutex_);
    return list<ThemeFontScheme>(configuration_.location.fontsFolder(), readFontScheme);
}

LibraryListing<ThemeColorScheme> ThemeLibrary::colorSchemes() {
    const std::scoped_lock lock(operationMutex_);
    return list<ThemeColorScheme>(configuration_.location.colorsFolder(), readColorScheme);
}

// Saving and updating

fs::path ThemeLibrary::saveFontScheme(const ThemeFontScheme& scheme, std::string_view displayName) {
    const std::scoped_lock lock(operationMutex_);
    // Checked before any bytes are made, so a refused scheme touches nothing on disk. Color
    // schemes have no such step, since ThemeColorScheme::make already demands every slot.
    validateFonts(scheme);
    const auto bytes = SchemeFileCodec::serializeFontScheme(scheme.name, scheme.major, scheme.minor);
    // The display name becomes the file name, while scheme.name was written inside the file.
    return writeNew(bytes, displayName, configuration_.location.fontsFolder());
}

fs::path ThemeLibrary::saveColorScheme(const ThemeColorScheme& scheme, std::string_view displayName) {
    const std::scoped_lock lock(operationMutex_);
    const auto bytes = SchemeFileCodec::serializeColorScheme(scheme);
    return writeNew(bytes, displayName, configuration_.location.colorsFolder());
}

// Returns the path of the backup of the old contents, or nullopt when no backup folder is
// configured.
std::optional<fs::path> ThemeLibrary::updateFontScheme(const fs::path& file, const ThemeFontScheme& scheme) {
    const std::scoped_lock lock(operationMutex_);
    validateFonts(scheme);
    const auto bytes = SchemeFileCodec::serializeFontScheme(scheme.name, scheme.major, scheme.minor);
    return replaceExisting(bytes, file);
}

std::optional<fs::path> ThemeLibrary::updateColorScheme(const fs::path& file, const ThemeColorScheme& scheme) {
    const std::scoped_lock lock(operationMutex_);
    const auto bytes = SchemeFileCodec::serializeColorScheme(scheme);
    return replaceExisting(bytes, file);
}

void ThemeLibrary::restore(const fs::path& backupFile, const fs::path& target) {
    const std::scoped_lock lock(operationMutex_);
    std::vector<std::uint8_t> bytes;
    try {
        // The backup is read into memory before the target is touched, so an unreadable backup
        // leaves the target as it was.
        bytes = fileSystem_->readFile(backupFile);
    } catch (const std::exception&) {
        throw PresentationThemeError::writeFailed("restore: cannot read backup " + lastComponent(backupFile));
    }
    try {
        // The folder may have gone since the backup was made, and the temporary file is created in
        // it.
        fileSystem_->createFolders(target.parent_path());
    } catch (const std::exception&) {
        throw PresentationThemeError::themeFolderUnavailable();
    }
    // The file being replaced may be the only copy of its scheme.
    if (fileSystem_->exists(target)) backup(target);
    writeAtomically(bytes, target, Publish::replacingTarget);
}

// Deleting, duplicating, renaming, importing

std::optional<fs::path> ThemeLibrary::deleteScheme(const fs::path& file) {
    const std::scoped_lock lock(operationMutex_);
    // Comes first because a failed backup throws, and then the file is not deleted. With no backup
    // folder configured this does nothing and the delete goes ahead.
    const std::optional<fs::path> backupFile = backup(file);
    if (configuration_.useTrash) {
        try {
            fileSystem_->moveToTrash(file);
            return backupFile;
        } catch (const std::exception&) {
            // No Trash on this volume: the file is removed below instead.
        }
    }
    // Reached when the Trash is turned off or the move to it failed.
    try {
        fileSystem_->remove(file);
    } catch (const std::exception& error) {
        throw PresentationThemeError::writeFailed("delete " + lastComponent(file) + ": " + describe(error));
    }
    return backupFile;
}

fs::path ThemeLibrary::duplicate(const fs::path& file) {
    const std::scoped_lock lock(operationMutex_);
    const std::string base = baseName(file);
    return copyToFirstFreeName(
        *fileSystem_, file, file.parent_path(),
        [&](int attempt) {
            // Copies of "Office.xml" are named "Office copy.xml", "Office copy 2.xml" and so on.
            return (attempt == 1 ? base + " copy" : base + " copy " + std::to_string(attempt)) + ".xml";
        },
        [&](const std::exception& error) {
            return PresentationThemeError::writeFailed("duplicate " + lastComponent(file) + ": " + describe(error));
        });
}

fs::path ThemeLibrary::rename(const fs::path& file, std::string_view newName) {
    const std::scoped_lock lock(operationMutex_);
    validateFileName(newName);
    // The new name comes without an extension: "Blue" gives "Blue.xml", and "Blue.xml" would give
    // "Blue.xml.xml".
    const fs::path destination = file.parent_path() / (std::string(newName) + ".xml");
    // A name that already leads to this file needs no move. Without this test the next check would
    // report the file as a clash with itself.
    if (destination == file || fileSystem_->isSameFile(destination, file)) return file;
    if (fileSystem_->exists(destination)) throw alreadyExists(newName);
    try {
        fileSystem_->moveNoReplace(file, destination);
    } catch (const std::exception& error) {
        // Another program can take the name after the check above; the user then gets the same
        // message as if the check had found it.
        if (isExistingItem(error)) throw alreadyExists(newName);
        throw PresentationThemeError::writeFailed("rename " + lastComponent(file) + ": " + describe(error));
    }
    return destination;
}

// Checks that the source parses as the requested kind and then stores its original bytes, not a
// newly serialized scheme, so content the parser does not keep is still in the copy.
fs::path ThemeLibrary::importScheme(const fs::path& source, SchemeKind kind) {
    const std::scoped_lock lock(operationMutex_);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = fileSystem_->readFile(source);
    } catch (const std::exception& error) {
        throw PresentationThemeError::invalidPackage("cannot read " + lastComponent(source) + ": " + describe(error));
    }
    if (kind == SchemeKind::colors) {
        // Called for its exceptions only; the parsed result is dropped.
        SchemeFileCodec::parseColorScheme(bytes, lastComponent(source));
        return writeNew(bytes, baseName(source), configuration_.location.colorsFolder());
    }
    // Fonts need more than a successful parse: a file without Latin typefaces is refused just as
    // saveFontScheme refuses one.
    validateFonts(readFontScheme(bytes, source));
    return writeNew(bytes, baseName(source), configuration_.location.fontsFolder());
}

// Steps shared by the operations

fs::path ThemeLibrary::writeNew(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                const fs::path& folder) {
    // The name is checked before the folder is created, so a bad name leaves no empty folder
    // behind.
    validateFileName(fileName);
    try {
        fileSystem_->createFolders(folder);
    } catch (const std::exception&) {
        throw PresentationThemeError::themeFolderUnavailable();
    }
    const fs::path destination = folder / (std::string(fileName) + ".xml");
    // Finds the usual clash before anything is written. One that appears later is caught by the
    // move in writeAtomically.
    if (fileSystem_->exists(destination)) throw alreadyExists(fileName);
    writeAtomically(bytes, destination, Publish::asNewFile);
    return destination;
}

std::optional<fs::path> ThemeLibrary::replaceExisting(std::span<const std::uint8_t> bytes, const fs::path& file) {
    // An update never creates a file, so a scheme deleted in the meantime is reported instead of
    // coming back.
    if (!fileSystem_->exists(file)) {
        throw PresentationThemeError::writeFailed(lastComponent(file) + " no longer exists");
    }
    // Must come before the write, while the file still holds the old contents. A backup that fails
    // throws and stops the update.
    std::optional<fs::path> backupFile = backup(file);
    // A failed write leaves the old file and keeps the backup.
    writeAtomically(bytes, file, Publish::replacingTarget);
    return backupFile;
}

// Writes everything to a temporary file and only then gives it the target's name, so a failure
// during the write does not leave a half-written target. The publish argument decides whether an
// existing target is replaced or counts as an error.
void ThemeLibrary::writeAtomically(std::span<const std::uint8_t> bytes, const fs::path& target, Publish publish) {
    // Placed beside the target so that the final step is a move within one folder and not a copy
    // between volumes. The UUID keeps it from clashing with other temporary files.
    const fs::path temporary = target.parent_path() / ("." + Platform::makeUUID() + ".tmp");
    try {
        fileSystem_->writeNewFile(temporary, bytes);
        if (publish == Publish::replacingTarget) {
            fileSystem_->replaceFile(temporary, target);
        } else {
            // A new file never replaces one that appeared since the check.
            fileSystem_->moveNoReplace(temporary, target);
        }
    } catch (const std::exception& error) {
        // Cleanup has its own try block so that a failed removal cannot hide the error that is
        // reported below.
        try {
            fileSystem_->remove(temporary);
        } catch (const std::exception&) {
            // Often already gone; the write failure is what the user needs to hear about.
        }
        // When replacing, an existing target is expected, so only a new file gets the "already
        // exists" message. It uses the name without ".xml", as the caller gave it.
        if (publish == Publish::asNewFile && isExistingItem(error)) throw alreadyExists(baseName(target));
        throw PresentationThemeError::writeFailed(lastComponent(target) + ": " + describe(error));
    }
}

// Copies the file as it is now into the backup folder and returns the new path. An empty result
// means that backups are turned off; a backup that was wanted but failed throws.
std::optional<fs::path> ThemeLibrary::backup(const fs::path& file) {
    if (!configuration_.backupFolder) return std::nullopt;
    const fs::path& folder = *configuration_.backupFolder;
    // Shared by the folder step and the copy step, so both failures read alike and name the file
    // being backed up.
    const auto failed = [&](const std::exception& error) {
        return PresentationThemeError::writeFailed("backup of " + lastComponent(file) + " failed: " + describe(error));
    };
    try {
        fileSystem_->createFolders(folder);
    } catch (const std::exception& error) {
        throw failed(error);
    }
    std::string stamp = Platform::iso8601UTC(clock_());
    // Colons are not welcome in file names, so a time such as 03:04:05 becomes 03-04-05.
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    const std::string base = baseName(file) + " " + stamp;
    // Two backups of one file with the same stamp do not collide: the second gets " (2)" before
    // ".xml", and the earlier backup is kept.
    return copyToFirstFreeName(
        *fileSystem_, file, folder,
        [&](int attempt) { return attempt == 1 ? base + ".xml" : base + " (" + std::to_string(attempt) + ").xml"; },
        failed);
}

}  // namespace Themes
