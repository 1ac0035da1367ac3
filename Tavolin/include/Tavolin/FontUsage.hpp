#pragma once
// The font and language usage lists of an inventory: each font (or the runs
// whose font does not resolve) and each language tag with how often it is
// used, most used first.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <PresentationModel/PresentationInventory.hpp>

namespace Tavolin {

struct FontUsage {
    /// Absent for the runs whose typeface does not resolve.
    std::optional<Themes::FontName> font;
    std::int64_t occurrences = 0;
    /// Runs that name the typeface themselves.
    std::int64_t direct = 0;
    /// occurrences - direct.
    std::int64_t viaTheme = 0;
    /// Never for the unresolved row.
    bool isMissing = false;

    /// "font:" + name, or "unresolved"; also the row's occurrence-index key.
    std::string identity() const;

    bool operator==(const FontUsage&) const = default;
};

struct LanguageUsage {
    Themes::LanguageTag tag;
    std::int64_t occurrences = 0;

    bool operator==(const LanguageUsage&) const = default;
};

std::vector<FontUsage> makeFontUsage(const std::vector<PresentationModel::FontOccurrence>& occurrences,
                                     const std::unordered_set<Themes::FontName>& installed);

std::vector<LanguageUsage> makeLanguageUsage(const std::vector<PresentationModel::LanguageOccurrence>& occurrences);

}  // namespace Tavolin
