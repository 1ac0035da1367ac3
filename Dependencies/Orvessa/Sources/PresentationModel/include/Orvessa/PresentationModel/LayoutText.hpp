#pragma once
// The text of a node: paragraphs of runs with every font, size, colour and
// spacing already resolved, the spacing values as the source gave them, and
// the overflow policy of the box. Lengths are points.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Platform/Enumeration.hpp>

namespace Orvessa::PresentationModel {

/// A stretch of characters with one formatting.
struct LayoutRun {
    std::string text{};
    std::optional<std::string> fontFamily{};
    std::optional<std::string> eastAsianFontFamily{};
    std::optional<std::string> complexScriptFontFamily{};
    std::optional<std::string> language{};
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    LayoutColor color{};

    bool operator==(const LayoutRun&) const = default;
};

/// A spacing as the source gave it: an amount in points, or a proportion of the
/// line where 1.0 is one hundred percent.
struct LayoutSpacing {
    struct Points {
        double value;
        bool operator==(const Points&) const = default;
    };
    struct Percentage {
        double value;
        bool operator==(const Percentage&) const = default;
    };
    using Case = std::variant<Points, Percentage>;

    Case value;

    LayoutSpacing() = default;
    template <class C>
    requires std::is_constructible_v<Case, C> LayoutSpacing(C spacing) : value(std::move(spacing)) {}

    static LayoutSpacing points(double value) { return Points{value}; }
    static LayoutSpacing percentage(double value) { return Percentage{value}; }

    bool operator==(const LayoutSpacing&) const = default;
};

struct LayoutParagraph {
    std::vector<LayoutRun> runs{};
    /// "l", "ctr", "r" or "just".
    std::string alignment{};
    double leftMargin = 0;
    /// First-line indent relative to the left margin.
    double indent = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    /// A multiple of single spacing.
    double lineSpacing = 1;
    std::optional<LayoutSpacing> lineSpacingValue{};
    std::optional<LayoutSpacing> spaceBeforeValue{};
    std::optional<LayoutSpacing> spaceAfterValue{};
    /// Formatting of the paragraph's end mark, which sizes an empty line.
    std::optional<LayoutRun> endRun{};

    bool operator==(const LayoutParagraph&) const = default;
};

enum class LayoutHorizontalTextOverflow { overflow, clip };
enum class LayoutVerticalTextOverflow { overflow, clip, ellipsis };

constexpr std::array<std::pair<LayoutHorizontalTextOverflow, std::string_view>, 2> enumerationCases(
    LayoutHorizontalTextOverflow) {
    return {{{LayoutHorizontalTextOverflow::overflow, "overflow"}, {LayoutHorizontalTextOverflow::clip, "clip"}}};
}
constexpr std::array<std::pair<LayoutVerticalTextOverflow, std::string_view>, 3> enumerationCases(
    LayoutVerticalTextOverflow) {
    return {{{LayoutVerticalTextOverflow::overflow, "overflow"},
             {LayoutVerticalTextOverflow::clip, "clip"},
             {LayoutVerticalTextOverflow::ellipsis, "ellipsis"}}};
}

struct LayoutTextOverflow {
    LayoutHorizontalTextOverflow horizontal = LayoutHorizontalTextOverflow::overflow;
    LayoutVerticalTextOverflow vertical = LayoutVerticalTextOverflow::overflow;

    bool operator==(const LayoutTextOverflow&) const = default;
};

struct LayoutText {
    std::vector<LayoutParagraph> paragraphs{};
    /// Insets from the box edges.
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    /// "t", "ctr" or "b".
    std::string verticalAlignment{};
    /// Lines wrap at the box width.
    bool wrap = false;
    std::optional<LayoutTextOverflow> overflow{};

    bool operator==(const LayoutText&) const = default;
};

}  // namespace Orvessa::PresentationModel
