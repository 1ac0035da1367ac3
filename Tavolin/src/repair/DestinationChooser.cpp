/*
 * Builds the option lists for picking a font or a language and filters them by a search text. The
 * lists start with a row that keeps the current value, so that choice stays available whatever is
 * searched for. Language tags come from the platform's locale identifiers, normalized once, and
 * are merged with those already in use.
 */
#include <Tavolin/repair/DestinationChooser.hpp>

#include <Platform/Locales.hpp>
#include <Platform/Text.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>

#include <algorithm>

namespace Tavolin::DestinationChooser {

using PresentationModel::FontDestination;

namespace {

// Carries std::monostate, which is neither a font nor a language and so reads as "no destination".
DestinationRow keepCurrent() {
    return {keepCurrentTitle, std::nullopt, std::monostate{}};
}

}  // namespace

std::set<std::string> languageTags(const std::vector<std::string>& localeIdentifiers) {
    std::set<std::string> tags;
    for (std::string identifier : localeIdentifiers) {
        // "root" is no language and "@" introduces locale keywords, so both are skipped; "ja_JP"
        // goes on to become "ja-JP".
        if (identifier == "root" || identifier.find('@') != std::string::npos) continue;
        std::replace(identifier.begin(), identifier.end(), '_', '-');
        tags.insert(std::move(identifier));
    }
    return tags;
}

const std::set<std::string>& languageIdentifiers() {
    // Built on first use and kept for the life of the process, so later calls return the same set.
    static const std::set<std::string> tags = languageTags(Platform::availableLocaleIdentifiers());
    return tags;
}

std::vector<DestinationRow> languageRows(const std::set<std::string>& known,
                                         const std::vector<Themes::LanguageTag>& used, std::string_view query,
                                         std::string_view displayLocale) {
    std::set<std::string> candidates = known;
    // The set merges duplicates, so a language both known and used gets one row.
    for (const auto& tag : used) candidates.insert(tag.rawValue);
    std::vector<DestinationRow> rows = {keepCurrent()};
    for (const auto& tag : candidates) {
        const std::string name = Platform::localeDisplayName(tag, displayLocale).value_or(tag);
        // Either the tag or the localized name may match.
        if (!Platform::caseInsensitiveContains(tag, query) && !Platform::caseInsensitiveContains(name, query)) continue;
        rows.push_back({name + " \u00B7 " + tag, std::nullopt, Themes::LanguageTag(tag)});
    }
    return rows;
}

std::vector<DestinationRow> fontRows(const std::vector<std::string>& families, std::string_view query) {
    std::vector<DestinationRow> rows = {keepCurrent()};
    // The two theme fonts are listed regardless of the query.
    for (const auto role : {Themes::ThemeFontRole::major, Themes::ThemeFontRole::minor}) {
        const auto destination = FontDestination::theme(role);
        rows.push_back({label(destination), std::nullopt, destination});
    }
    for (const auto& family : families) {
        if (!Platform::caseInsensitiveContains(family, query)) continue;
        rows.push_back({family, family, FontDestination::named(Themes::FontName(family))});
    }
    return rows;
}

}  // namespace Tavolin::DestinationChooser
