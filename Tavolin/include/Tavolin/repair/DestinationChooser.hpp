#pragma once
// The rows of the destination chooser, the small list the bulk typography
// sheet opens to pick what a group of cells becomes: "Keep current" first, then
// the theme fonts and the installed families, or the language tags the
// platform knows together with those the presentation uses, narrowed by a
// search text (case folded, so "japan" finds "Japanese (Japan)").
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <PresentationModel/RepairRule.hpp>
#include <Themes/LanguageTag.hpp>

namespace Tavolin {

/// What a chooser row writes into its cells; nothing ("Keep current") removes their mappings.
using TypographyDestination = std::variant<std::monostate, PresentationModel::FontDestination, Themes::LanguageTag>;

struct DestinationRow {
    std::string title;
    /// Installed families only: the family the sample is drawn in.
    std::optional<std::string> sampleFamily;
    TypographyDestination destination;

    bool operator==(const DestinationRow&) const = default;
};

namespace DestinationChooser {

inline constexpr const char* keepCurrentTitle = "Keep current";
inline constexpr const char* searchPlaceholder = "Search";
/// Drawn in each installed family beside its name.
inline constexpr const char* sampleText = "Aa \u3042";
inline constexpr int sampleFontSize = 15;
inline constexpr int width = 420;
inline constexpr int height = 460;

/// Platform locale identifiers as language tags: without those holding "@"
/// and without "root", every "_" turned into "-", each text once.
std::set<std::string> languageTags(const std::vector<std::string>& localeIdentifiers);
/// languageTags of the platform's locales, built once per run on first use.
const std::set<std::string>& languageIdentifiers();

/// "Keep current", then one row per tag of the union of `known` and the tags
/// the presentation uses, in byte order, kept when the tag or its name in
/// `displayLocale` contains `query`. A row reads "<name> · <tag>", with the
/// tag itself for the name when the locale has none.
std::vector<DestinationRow> languageRows(const std::set<std::string>& known,
                                         const std::vector<Themes::LanguageTag>& used, std::string_view query,
                                         std::string_view displayLocale);

/// "Keep current", the theme headings and body fonts, then the families that
/// contain `query`, in the order given.
std::vector<DestinationRow> fontRows(const std::vector<std::string>& families, std::string_view query);

}  // namespace DestinationChooser

}  // namespace Tavolin
