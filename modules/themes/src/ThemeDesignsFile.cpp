/*
 * Loads and saves the list of theme designs as one JSON file. Reading and writing both start with
 * attemptRead, which sorts the outcome into missing, decoded or failed. A file that fails is
 * renamed beside itself before anything else takes its place, so its contents stay available to
 * the user. Reading reports trouble in its result, while writing throws.
 */
#include <Themes/ThemeDesignsFile.hpp>

#include <Platform/Files.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <Themes/ThemeJSON.hpp>

#include <ctime>
#include <system_error>

namespace Themes {

namespace {

using PresentationModel::PresentationThemeError;

// Outcome of one try at the file. A missing file is kept apart from a failed one because only a
// failed one has to be set aside.
struct ReadAttempt {
    bool missing = false;
    std::vector<ThemeDesign> designs;
    std::optional<std::string> failureReason;

    static ReadAttempt missingFile() { return {true, {}, std::nullopt}; }
    static ReadAttempt read(std::vector<ThemeDesign> designs) { return {false, std::move(designs), std::nullopt}; }
    static ReadAttempt failed(std::string reason) { return {false, {}, std::move(reason)}; }
};

ReadAttempt attemptRead(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Platform::readFile(path);
    } catch (const std::system_error& error) {
        // Only a file that does not exist counts as missing. Other system errors, such as denied
        // permission, become a failure with a reason.
        if (error.code() == std::errc::no_such_file_or_directory) return ReadAttempt::missingFile();
        return ReadAttempt::failed(error.code().message());
    }
    try {
        // The view borrows from bytes, which has to outlive the decode call.
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return ReadAttempt::read(ThemeDesignsFile::decode(text));
    } catch (const std::exception& error) {
        return ReadAttempt::failed(error.what());
    }
}

/// Local date and time as a file name can hold it: "2026-12-16 03.12.43".
std::string fileNameTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct instead of the static buffer that localtime shares between callers.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

/// Moves the file to "Theme Designs (unreadable <time>).json" beside it,
/// never replacing another file. Throws std::system_error.
std::filesystem::path setAside(const std::filesystem::path& file) {
    // Taken once, so every name tried in the loop carries the same time and differs only in its
    // number.
    const std::string stamp = fileNameTimestamp();
    for (int attempt = 1;; ++attempt) {
        std::string name = "Theme Designs (unreadable " + stamp;
        // The first try has no number and the second ends in " 2", as in "(unreadable 2026-12-16
        // 03.12.43 2).json".
        if (attempt > 1) name += " " + std::to_string(attempt);
        name += ").json";
        const auto destination = file.parent_path() / name;
        try {
            Platform::moveNoReplace(file, destination);
            return destination;
        } catch (const std::system_error& error) {
            // Only a taken name leads to another try. Other errors, and a clash on the hundredth
            // name, go to the caller.
            if (error.code() != std::errc::file_exists || attempt >= 100) throw;
        }
    }
}

}  // namespace

ThemeDesignsFile::ThemeDesignsFile() : ThemeDesignsFile(Platform::applicationSupportFolder()) {}

ThemeDesignsFile::ThemeDesignsFile(std::filesystem::path folder) : path_(std::move(folder) / fileName) {}

ThemeDesignsFile::ReadResult ThemeDesignsFile::read() const {
    ReadAttempt attempt = attemptRead(path_);
    // No file yet is a normal state: the result has no designs and no failure.
    if (attempt.missing) return {};
    ReadResult result;
    if (!attempt.failureReason) {
        result.designs = std::move(attempt.designs);
        return result;
    }

    // From here on the designs stay empty and the text explains why. setAsideAt is filled only if
    // the move succeeds, so a failure without it means the file is still in its old place.
    std::string failure = "Saved themes could not be read. (" + *attempt.failureReason + ")";
    try {
        result.setAsideAt = setAside(path_);
        failure += " The file was kept as \"" + result.setAsideAt->filename().string() + "\".";
    } catch (const std::system_error& error) {
        failure += " The file could not be set aside (" + error.code().message() + ") and will not be written over.";
    }
    result.failure = std::move(failure);
    return result;
}

void ThemeDesignsFile::write(const std::vector<ThemeDesign>& designs) const {
    // Reads the current file again instead of relying on an earlier read, since it may have
    // changed. The decoded designs are dropped; only whether they could be read matters.
    ReadAttempt existing = attemptRead(path_);
    if (!existing.missing && existing.failureReason) {
        try {
            setAside(path_);
        } catch (const std::system_error& error) {
            // Giving up here leaves the unreadable file where it is rather than replacing it.
            throw PresentationThemeError::writeFailed("the unreadable " + std::string(fileName) +
                                                      " could not be set aside: " + error.code().message());
        }
    }

    std::error_code folderError;
    // A folder that already exists is not an error for this call.
    std::filesystem::create_directories(path_.parent_path(), folderError);
    if (folderError) {
        throw PresentationThemeError::writeFailed("the folder for " + std::string(fileName) +
                                                  " could not be created: " + folderError.message());
    }
    // Encoded in full before the file is written, so an exception while encoding leaves the saved
    // file as it was.
    const std::string text = encode(designs);
    try {
        Platform::writeFileAtomically(path_,
                                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::system_error& error) {
        throw PresentationThemeError::writeFailed(std::string(fileName) +
                                                  " could not be saved: " + error.code().message());
    }
}

std::string ThemeDesignsFile::encode(const std::vector<ThemeDesign>& designs) {
    JSONValue array = JSONValue::array();
    for (const auto& design : designs) array.push_back(encodeJSON(design));
    // Objects keep their members sorted by name; invalid UTF-8 (which no
    // reader of ours produces) is written as U+FFFD rather than failing.
    return array.dump(2, ' ', false, JSONValue::error_handler_t::replace) + "\n";
}

// All or nothing: one entry that fails to decode throws, and attemptRead then treats the whole
// file as unreadable.
std::vector<ThemeDesign> ThemeDesignsFile::decode(std::string_view text) {
    const JSONValue json = Platform::JSON::parse(text);
    if (!json.is_array()) throw Platform::JSON::DecodingError("expected an array of theme designs");
    std::vector<ThemeDesign> designs;
    designs.reserve(json.size());
    for (const auto& design : json) designs.push_back(decodeJSON<ThemeDesign>(design));
    return designs;
}

}  // namespace Themes
