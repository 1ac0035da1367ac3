#pragma once
// What one section of a grouped form shows, as values a page builds and its
// view draws: a header, rows (or a note standing in for them) and a footer.
// Every text in a row may come from a file; views show them as plain text.
#include <optional>
#include <string>
#include <vector>

namespace Tavolin {

/// One row: texts on the leading side, texts on the trailing side.
struct DetailRow {
    /// Unique within its section.
    std::string id;
    /// The leading text; elided in the middle after `titleLines` lines.
    std::string title;
    int titleLines = 1;
    /// A caption beside the title (a count, say).
    std::string titleAside;
    /// Caption lines under the title.
    std::vector<std::string> notes;
    /// A caption line under the notes that warns (drawn in orange).
    std::optional<std::string> warning;
    /// The trailing texts, side by side.
    std::vector<std::string> values;
    /// A caption line under the values.
    std::string valueNote;
    /// The values say that there is nothing ("Empty"), so they are drawn secondary.
    bool valuesArePlaceholder = false;
    /// The text the user can copy from the row; empty when there is none.
    std::string copyText;

    friend bool operator==(const DetailRow&, const DetailRow&) = default;
};

/// A line standing for the rows: an explanation with its symbol ("info.circle"
/// where there is nothing to list, "checkmark.circle" where that is good news).
struct FormNote {
    std::string text;
    /// Empty for a note without a symbol.
    std::string symbol;

    friend bool operator==(const FormNote&, const FormNote&) = default;
};

struct FormSection {
    std::string header;
    std::string footer;
    std::optional<FormNote> note;
    std::vector<DetailRow> rows;

    friend bool operator==(const FormSection&, const FormSection&) = default;
};

}  // namespace Tavolin
