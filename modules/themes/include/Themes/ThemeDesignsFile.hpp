#pragma once
// "Theme Designs.json": the theme studio's list of designs between runs.
// A file that cannot be read is set aside under another name, so that saving
// the next change never writes over designs the user still has on disk.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Themes/ThemeDesign.hpp>

namespace Themes {

class ThemeDesignsFile {
public:
    static constexpr std::string_view fileName = "Theme Designs.json";

    /// The file in the Application Support folder.
    ThemeDesignsFile();
    /// The file in another folder.
    explicit ThemeDesignsFile(std::filesystem::path folder);

    const std::filesystem::path& path() const { return path_; }

    struct ReadResult {
        std::vector<ThemeDesign> designs;
        /// For the user: "Saved themes could not be read. (reason)" and what
        /// became of the file. Absent when the file read (or was missing).
        std::optional<std::string> failure;
        /// Where the unreadable file now is, when it could be set aside.
        std::optional<std::filesystem::path> setAsideAt;
    };

    /// A missing file is an empty list. An unreadable one gives no designs at
    /// all, a failure, and is moved to "Theme Designs (unreadable <time>).json".
    ReadResult read() const;

    /// Replaces the file atomically, creating the folder when missing. An
    /// existing file that does not read is set aside first; when that fails
    /// nothing is written. Failures throw PresentationThemeError (writeFailed).
    void write(const std::vector<ThemeDesign>& designs) const;

    /// Sorted members, indented, UTF-8, ending with a line feed.
    static std::string encode(const std::vector<ThemeDesign>& designs);
    /// The whole list or nothing; throws Platform::JSON::DecodingError.
    static std::vector<ThemeDesign> decode(std::string_view text);

private:
    std::filesystem::path path_;
};

}  // namespace Themes
