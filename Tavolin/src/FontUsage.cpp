/*
 * Tallies the font and language occurrences of a presentation into one row per distinct value,
 * most used first. Each builder makes a single pass in which a hash map remembers the row index of
 * every value seen, so rows stay in first-seen order until the final sort. Occurrences without a
 * resolved font share one row of their own.
 */
#include <Tavolin/FontUsage.hpp>

#include <Tavolin/AuditSummary.hpp>

#include <algorithm>
#include <unordered_map>

namespace Tavolin {

namespace {

// The unresolved row sorts as a name made of the largest scalar value, after every font name.
const std::string unresolvedSortName = "\U0010FFFF";

const std::string& sortName(const FontUsage& usage) {
    return usage.font ? usage.font->rawValue : unresolvedSortName;
}

}  // namespace

std::string FontUsage::identity() const {
    return font ? "font:" + font->rawValue : std::string("unresolved");
}

std::vector<FontUsage> makeFontUsage(const std::vector<PresentationModel::FontOccurrence>& occurrences,
                                     const std::unordered_set<Themes::FontName>& installed) {
    std::vector<FontUsage> rows;
    std::unordered_map<Themes::FontName, std::size_t> slots;
    std::optional<std::size_t> unresolvedSlot;
    for (const auto& occurrence : occurrences) {
        std::size_t slot;
        if (occurrence.resolvedFont) {
            // try_emplace leaves an existing entry alone, so found holds the row's index either
            // way. Indices stay valid while rows grows, where pointers into it would not.
            auto [found, inserted] = slots.try_emplace(*occurrence.resolvedFont, rows.size());
            if (inserted) rows.push_back({occurrence.resolvedFont, 0, 0, 0, false});
            slot = found->second;
        } else {
            if (!unresolvedSlot) {
                unresolvedSlot = rows.size();
                rows.push_back({});
            }
            slot = *unresolvedSlot;
        }
        ++rows[slot].occurrences;
        if (occurrence.reference.namedValue()) ++rows[slot].direct;
    }
    for (auto& row : rows) {
        // Five occurrences of which two name the font directly leave three that come through the
        // theme.
        row.viaTheme = row.occurrences - row.direct;
        // The unresolved row has no font to look up, so it is not marked missing.
        row.isMissing = row.font && !installed.contains(*row.font);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FontUsage& a, const FontUsage& b) {
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        return namePrecedes(sortName(a), sortName(b));
    });
    return rows;
}

std::vector<LanguageUsage> makeLanguageUsage(const std::vector<PresentationModel::LanguageOccurrence>& occurrences) {
    std::vector<LanguageUsage> rows;
    std::unordered_map<Themes::LanguageTag, std::size_t> slots;
    for (const auto& occurrence : occurrences) {
        auto [found, inserted] = slots.try_emplace(occurrence.tag, rows.size());
        if (inserted) rows.push_back({occurrence.tag, 0});
        ++rows[found->second].occurrences;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const LanguageUsage& a, const LanguageUsage& b) {
        // Counts decide first and names only break ties, so the order does not depend on where a
        // language first appeared.
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        return namePrecedes(a.tag.rawValue, b.tag.rawValue);
    });
    return rows;
}

}  // namespace Tavolin
