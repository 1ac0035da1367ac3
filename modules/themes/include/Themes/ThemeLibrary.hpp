#pragma once
// Keeps the user's theme fonts and theme colors in Office's themes folder:
// lists, writes, replaces, restores, deletes, duplicates, renames and imports
// scheme files, copying every file it is about to replace or delete into a
// backup folder first. Files appear through a hidden temporary file and one
// rename, so Office never sees half a scheme.
//
// Every failure is a PresentationModel::PresentationThemeError. Operations may
// be called from any thread; they run one at a time, each to completion.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include <Themes/FileSystem.hpp>
#include <Themes/LibraryListing.hpp>
#include <Themes/OfficeThemeLocation.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>

namespace Themes {

class ThemeLibrary {
public:
    struct Configuration {
        OfficeThemeLocation location;
        /// Absent: nothing is backed up.
        std::optional<std::filesystem::path> backupFolder;
        /// Delete by moving to the Trash first.
        bool useTrash = false;

        bool operator==(const Configuration&) const = default;
    };

    enum class SchemeKind { fonts, colors };

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// Touches no file. Without a file system the platform's is used, without
    /// a clock the system clock.
    explicit ThemeLibrary(Configuration configuration, std::shared_ptr<FileSystem> fileSystem = nullptr,
                          Clock clock = nullptr);

    /// "Theme Library Backups" in the app's data folder.
    static std::filesystem::path defaultBackupFolder();

    const Configuration& configuration() const { return configuration_; }

    /// Empty when the folder does not exist; fails only when it cannot be listed.
    LibraryListing<ThemeFontScheme> fontSchemes();
    LibraryListing<ThemeColorScheme> colorSchemes();

    /// Writes "<displayName>.xml" as a new file; returns its path.
    std::filesystem::path saveFontScheme(const ThemeFontScheme& scheme, std::string_view displayName);
    std::filesystem::path saveColorScheme(const ThemeColorScheme& scheme, std::string_view displayName);

    /// Overwrites an existing file; returns the backup copy, if one was made.
    std::optional<std::filesystem::path> updateFontScheme(const std::filesystem::path& file,
                                                          const ThemeFontScheme& scheme);
    std::optional<std::filesystem::path> updateColorScheme(const std::filesystem::path& file,
                                                           const ThemeColorScheme& scheme);

    /// Puts the backup's bytes at the target, backing up what they replace.
    void restore(const std::filesystem::path& backup, const std::filesystem::path& target);

    /// Removes the file (to the Trash when configured); returns the backup copy.
    std::optional<std::filesystem::path> deleteScheme(const std::filesystem::path& file);

    /// Copies the file beside itself as "<name> copy.xml", "<name> copy 2.xml", ...
    std::filesystem::path duplicate(const std::filesystem::path& file);

    /// Renames the file to "<newName>.xml" in its folder; returns the new path.
    std::filesystem::path rename(const std::filesystem::path& file, std::string_view newName);

    /// Copies a scheme file from anywhere into the library, unchanged, after
    /// checking that it reads as a scheme of the kind.
    std::filesystem::path importScheme(const std::filesystem::path& source, SchemeKind kind);

private:
    enum class Publish { asNewFile, replacingTarget };

    template <class Scheme, class Parse>
    LibraryListing<Scheme> list(const std::filesystem::path& folder, Parse parse);

    std::filesystem::path writeNew(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                   const std::filesystem::path& folder);
    std::optional<std::filesystem::path> replaceExisting(std::span<const std::uint8_t> bytes,
                                                         const std::filesystem::path& file);
    void writeAtomically(std::span<const std::uint8_t> bytes, const std::filesystem::path& target, Publish publish);
    std::optional<std::filesystem::path> backup(const std::filesystem::path& file);

    const Configuration configuration_;
    const std::shared_ptr<FileSystem> fileSystem_;
    const Clock clock_;
    std::mutex operationMutex_;
};

}  // namespace Themes
