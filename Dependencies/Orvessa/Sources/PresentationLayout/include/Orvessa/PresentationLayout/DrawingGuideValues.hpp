#pragma once
// The named values of one shape at one size, with the operation budget that
// bounds the work one shape may cause. Lengths are EMU (12,700 per point),
// angles 60,000ths of a degree. Filled with the 47 built-in names of the
// standard ("w", "hc", "ssd8", "cd4", ...); callers store adjust values and
// guides as they evaluate them. Every stored number is finite.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationLayout {

class DrawingGuideValues {
public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Table = std::unordered_map<std::string, double, NameHash, std::equal_to<>>;

    static constexpr double emuPerPoint = 12700;

    /// The built-in names for a shape of `size` points. Throws
    /// GeometryProjectionError for a negative or non-finite size, a budget
    /// below one, or a size whose EMU value is not finite.
    DrawingGuideValues(PresentationModel::LayoutSize size, std::int64_t maxOperations);

    /// Spends one operation; throws GeometryProjectionError once the budget is exhausted,
    /// so a budget of N allows exactly N operations.
    void spendOperation();

    /// The value of a name in the table, or of the text read as a finite
    /// number. Costs one operation.
    double operand(std::string_view text);

    /// Evaluates one formula ("*/ w adj 100000"). Costs one operation plus one
    /// per operand. A non-finite result throws.
    double formula(std::string_view text);

    bool contains(std::string_view name) const { return values.find(name) != values.end(); }

    Table values;
    std::int64_t remainingOperations;
};

}  // namespace Orvessa::PresentationLayout
