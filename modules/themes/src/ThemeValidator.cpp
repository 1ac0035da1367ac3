#include <Themes/ThemeValidator.hpp>

#include <Platform/Hashing.hpp>
#include <Platform/Text.hpp>
#include <Platform/UTF8.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Themes::ThemeValidator {

namespace {

/// The lower-case form of a word, as far as comparing it with the ASCII weight
/// words needs: ASCII letters, and the Kelvin sign, the one non-ASCII letter
/// whose lower case is ASCII. Any other non-ASCII text cannot match and is
/// returned as it is.
std::string lowercasedForWeightWords(std::string_view word) {
    std::string lower;
    std::size_t offset = 0;
    while (offset < word.size()) {
        const Platform::UTF8::Decoded decoded = Platform::UTF8::decodeScalar(word, offset);
        if (decoded.valid && decoded.scalar == 0x212A) {
            lower += 'k';
        } else {
            lower += Platform::asciiLowercased(word.substr(offset, decoded.length));
        }
        offset += decoded.length;
    }
    return lower;
}

constexpr std::array<std::string_view, 9> weightWords = {"bold",  "light",    "medium",    "black",     "thin",
                                                         "heavy", "semibold", "extrabold", "ultralight"};

/// The last word, words being separated by U+0020 only; nothing for blank text.
std::optional<std::string_view> lastWord(std::string_view typeface) {
    const auto end = typeface.find_last_not_of(' ');
    if (end == std::string_view::npos) return std::nullopt;
    const auto space = typeface.rfind(' ', end);
    const auto start = space == std::string_view::npos ? 0 : space + 1;
    return typeface.substr(start, end + 1 - start);
}

bool endsWithWeightWord(const FontName& typeface) {
    const auto word = lastWord(typeface.rawValue);
    if (!word) return false;
    const std::string lower = lowercasedForWeightWords(*word);
    for (std::string_view weight : weightWords) {
        if (lower == weight) return true;
    }
    return false;
}

// Issues are built in place: moving a variant holding a text trips a false
// "maybe uninitialized" warning in GCC 12.
template <class Case>
void addIssue(std::vector<ThemeValidationIssue>& issues, Case kind, bool isError) {
    ThemeValidationIssue& issue = issues.emplace_back();
    issue.kind.emplace<Case>(std::move(kind));
    issue.isError = isError;
}

void checkRole(ThemeFontRole role, const ThemeFontSet& set, std::vector<ThemeValidationIssue>& issues) {
    if (!set.latin) addIssue(issues, ThemeValidationIssue::MissingLatinFont{role}, true);

    std::vector<const FontName*> typefaces;
    for (const auto* face : {&set.latin, &set.eastAsian, &set.complexScript}) {
        if (*face) typefaces.push_back(&**face);
    }
    for (const auto& [tag, face] : set.supplemental) typefaces.push_back(&face);

    for (const FontName* typeface : typefaces) {
        if (endsWithWeightWord(*typeface)) addIssue(issues, ThemeValidationIssue::SuspiciousFontName{*typeface}, false);
    }
}

void checkName(const std::string& name, std::vector<ThemeValidationIssue>& issues) {
    if (Platform::trimmingBlanks(name).empty()) addIssue(issues, ThemeValidationIssue::EmptySchemeName{}, true);
}

}  // namespace

std::vector<ThemeValidationIssue> validate(const ThemeFontScheme& fontScheme) {
    std::vector<ThemeValidationIssue> issues;
    checkName(fontScheme.name, issues);
    checkRole(ThemeFontRole::major, fontScheme.major, issues);
    checkRole(ThemeFontRole::minor, fontScheme.minor, issues);
    return issues;
}

std::vector<ThemeValidationIssue> validate(const ThemeColorScheme& colorScheme) {
    std::vector<ThemeValidationIssue> issues;
    checkName(colorScheme.name(), issues);
    return issues;
}

}  // namespace Themes::ThemeValidator

std::size_t std::hash<Themes::ThemeValidationIssue>::operator()(const Themes::ThemeValidationIssue& issue) const {
    std::size_t seed = issue.kind.index();
    if (const auto* missing = std::get_if<Themes::ThemeValidationIssue::MissingLatinFont>(&issue.kind)) {
        Platform::hashMix(seed, static_cast<std::size_t>(missing->role));
    } else if (const auto* suspicious = std::get_if<Themes::ThemeValidationIssue::SuspiciousFontName>(&issue.kind)) {
        Platform::hashCombine(seed, suspicious->typeface);
    }
    Platform::hashMix(seed, issue.isError ? 1 : 0);
    return seed;
}
