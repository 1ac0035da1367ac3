/*
 * Reduces a theme audit to counts and sorted lists for display. makeSummary goes through the
 * issues once, counts each under its check, and sends its payload either to one of four Tallies or
 * to the list of theme differences. A Tallies merges entries by key as they arrive and sorts only
 * when asked.
 */
#include <Tavolin/AuditSummary.hpp>

#include <Platform/Text.hpp>
#include <Tavolin/CanonicalKey.hpp>

#include <algorithm>
#include <unordered_map>
#include <variant>

namespace Tavolin {

namespace {

using namespace PresentationModel;

// Counts per key in first-seen order, then sorted for display.
class Tallies {
public:
    // The key is built in one reused buffer: a row already met costs a lookup and no allocation.
    void add(std::string_view prefix, const std::string& name, std::int64_t amount) {
        key_.assign(prefix);
        key_.append(name);
        auto slot = slots_.find(key_);
        if (slot == slots_.end()) {
            // The slot holds an index, not a pointer, because rows_ may move its elements as it
            // grows.
            slot = slots_.emplace(key_, rows_.size()).first;
            // The row starts at zero, so the addition below serves new and known keys alike. Keys
            // that compare as equal share one row, which keeps the name met first.
            rows_.push_back({key_, name, 0});
        }
        rows_[slot->second].count += amount;
    }

    std::vector<NamedCount> sorted() const {
        std::vector<NamedCount> rows = rows_;
        // Higher counts come first and equal counts go by name: B with 3, C with 5 and A with 3
        // become C, A, B.
        std::stable_sort(rows.begin(), rows.end(), [](const NamedCount& a, const NamedCount& b) {
            if (a.count != b.count) return a.count > b.count;
            return namePrecedes(a.name, b.name);
        });
        return rows;
    }

private:
    std::string key_;
    std::vector<NamedCount> rows_;
    std::unordered_map<std::string, std::size_t, CanonicalKeyHash, CanonicalKeyEqual> slots_;
};

}  // namespace

bool namePrecedes(const std::string& a, const std::string& b) {
    return Platform::canonicalCompare(a, b) < 0;
}

AuditSummary makeSummary(const ThemeAudit& audit) {
    AuditSummary summary;
    Tallies missing, fonts, colors, languages;
    for (const auto& issue : audit.issues) {
        // This counts issues, not occurrences: a missing font with 4 occurrences adds 1 here and 4
        // to its row.
        ++summary.counts[issue.check()];
        if (const auto* font = std::get_if<ThemeIssue::MissingFont>(&issue.value)) {
            missing.add("font:", font->font.rawValue, font->occurrences);
        } else if (const auto* direct = std::get_if<FontOccurrence>(&issue.value)) {
            // A reference without a named font is counted under its check but gets no row.
            if (const auto* named = direct->reference.namedValue()) fonts.add("direct-font:", named->rawValue, 1);
        } else if (const auto* color = std::get_if<ColorOccurrence>(&issue.value)) {
            if (const auto* rgb = color->color.rgbValue()) colors.add("direct-color:", rgb->hexString(), 1);
        } else if (const auto* language = std::get_if<LanguageOccurrence>(&issue.value)) {
            languages.add("lang:", language->tag.rawValue, 1);
        } else if (const auto* difference = std::get_if<ThemeDifference>(&issue.value)) {
            summary.themeDifferences.push_back(*difference);
        }
    }
    summary.missingFonts = missing.sorted();
    summary.directFonts = fonts.sorted();
    summary.directColors = colors.sorted();
    summary.unexpectedLanguages = languages.sorted();
    return summary;
}

}  // namespace Tavolin
