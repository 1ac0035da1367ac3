#include <Platform/PartPaths.hpp>

#include <vector>

#include <Platform/Text.hpp>

namespace Platform::PartPaths {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The non-empty "/"-separated segments of `path`, appended to `into`.
void appendSegments(std::vector<std::string_view>& into, std::string_view path) {
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (!segment.empty()) into.push_back(segment);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
}

bool containsAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// Only ASCII bytes and no "%": the text percent decoding gives back unchanged.
bool isPlainASCII(std::string_view text) {
    return isASCII(text) && text.find('%') == std::string_view::npos;
}

Resolution failed(Failure failure) {
    return Resolution{{}, failure};
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (repairUTF8(result) != result) return std::nullopt;
    return result;
}

Resolution resolve(std::string_view target, std::string_view source) {
    using namespace std::string_view_literals;
    if (containsAny(target, "\\\0?:"sv)) return failed(Failure::invalidCharacter);
    const std::string_view written = target.substr(0, target.find('#'));
    // ASCII without an escape, as nearly every name a package writes, decodes to itself, and
    // the characters refused after decoding are refused above or cut off with the fragment:
    // a large deck resolves thousands of names as it opens.
    std::optional<std::string> decodedCopy;
    std::string_view decoded = written;
    if (!isPlainASCII(written)) {
        decodedCopy = percentDecoded(written);
        if (!decodedCopy || containsAny(*decodedCopy, "\\\0:?#"sv)) return failed(Failure::invalidEncoding);
        decoded = *decodedCopy;
    }

    std::vector<std::string_view> walked;
    std::vector<std::string_view> pieces;
    if (!target.starts_with('/')) {
        appendSegments(walked, source);
        if (!walked.empty()) walked.pop_back();
    }
    appendSegments(pieces, decoded);
    for (const std::string_view piece : pieces) {
        if (piece == ".") continue;
        if (piece == "..") {
            if (walked.empty()) return failed(Failure::escapesRoot);
            walked.pop_back();
        } else {
            walked.push_back(piece);
        }
    }
    if (walked.empty()) return failed(Failure::empty);
    Resolution resolution;
    for (const std::string_view segment : walked) {
        if (!resolution.path.empty()) resolution.path += '/';
        resolution.path += segment;
    }
    return resolution;
}

}  // namespace Platform::PartPaths
