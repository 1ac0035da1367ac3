/*
 * Holds the named numbers of one shape and evaluates guide formulas against them. The constructor
 * seeds the table with values derived from the shape's size in EMU; formula() splits its text into
 * words, picks an operator and resolves the operands through operand(), which looks in the table
 * first and then tries to read a number. Neither stores a result: the caller does that, and must
 * do so before a later formula uses the name. Both draw on one operation budget, and bad input or
 * a spent budget is thrown as GeometryProjectionError.
 */
#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>
#include <Platform/Numbers.hpp>

#include "GeometryUnits.hpp"

namespace Orvessa::PresentationLayout {

namespace {

struct Operator {
    std::string_view name;
    int operandCount;
    // The operators share one three-argument signature; those with fewer operands ignore the rest,
    // which formula() leaves at zero.
    double (*evaluate)(double x, double y, double z);
};

// The standard's seventeen guide operators; angles are 60,000ths of a degree.
constexpr std::array<Operator, 17> operators{{
    {"*/", 3, [](double x, double y, double z) { return (x * y) / z; }},
    {"+-", 3, [](double x, double y, double z) { return (x + y) - z; }},
    {"+/", 3, [](double x, double y, double z) { return (x + y) / z; }},
    {"?:", 3, [](double x, double y, double z) { return x > 0 ? y : z; }},
    {"abs", 1, [](double x, double, double) { return std::fabs(x); }},
    {"at2", 2, [](double x, double y, double) { return std::atan2(y, x) / radiansPerAngleUnit; }},
    {"cat2", 3, [](double x, double y, double z) { return x * std::cos(std::atan2(z, y)); }},
    {"cos", 2, [](double x, double y, double) { return x * std::cos(y * radiansPerAngleUnit); }},
    {"max", 2, [](double x, double y, double) { return x <= y ? y : x; }},
    {"min", 2, [](double x, double y, double) { return y < x ? y : x; }},
    {"mod", 3, [](double x, double y, double z) { return std::hypot(std::hypot(x, y), z); }},
    {"pin", 3, [](double x, double y, double z) { return y < x ? x : (z < y ? z : y); }},
    {"sat2", 3, [](double x, double y, double z) { return x * std::sin(std::atan2(z, y)); }},
    {"sin", 2, [](double x, double y, double) { return x * std::sin(y * radiansPerAngleUnit); }},
    {"sqrt", 1, [](double x, double, double) { return std::sqrt(x); }},
    {"tan", 2, [](double x, double y, double) { return x * std::tan(y * radiansPerAngleUnit); }},
    {"val", 1, [](double x, double, double) { return x; }},
}};

// A divisor n yields the names "wd", "hd" and "ssd" followed by n: the width, height and shorter
// side divided by it.
constexpr std::array<int, 10> divisors{2, 3, 4, 5, 6, 8, 10, 12, 16, 32};

// The returned views point into text, which must outlive them. Blank or empty text gives an empty
// list.
std::vector<std::string_view> pieces(std::string_view text) {
    constexpr std::string_view whitespace = " \t\n\r\f\v";
    std::vector<std::string_view> result;
    std::size_t start = text.find_first_not_of(whitespace);
    while (start != std::string_view::npos) {
        // The search gives npos when the last word runs to the end, so the result is capped at the
        // text's size.
        const std::size_t end = std::min(text.find_first_of(whitespace, start), text.size());
        result.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(whitespace, end);
    }
    return result;
}

}  // namespace

DrawingGuideValues::DrawingGuideValues(PresentationModel::LayoutSize size, std::int64_t maxOperations)
    : remainingOperations(maxOperations) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0 ||
        maxOperations <= 0) {
        throw GeometryProjectionError("図形寸法または計算上限が不正です。");
    }
    const double w = size.width * emuPerPoint;
    const double h = size.height * emuPerPoint;
    // A finite size can still overflow when multiplied into EMU, so the products are checked
    // again.
    if (!std::isfinite(w) || !std::isfinite(h)) throw GeometryProjectionError("図形寸法が上限外です。");
    const double ss = std::min(w, h);
    values = {{"l", 0},
              {"t", 0},
              {"r", w},
              {"b", h},
              {"w", w},
              {"h", h},
              {"hc", w * 0.5},
              {"vc", h * 0.5},
              {"ss", ss},
              {"ls", std::max(w, h)},
              {"cd2", 10'800'000},
              {"cd4", 5'400'000},
              {"cd8", 2'700'000},
              {"3cd4", 16'200'000},
              {"3cd8", 8'100'000},
              {"5cd8", 13'500'000},
              {"7cd8", 18'900'000}};
    for (const int n : divisors) {
        const std::string suffix = std::to_string(n);
        values["wd" + suffix] = w / n;
        values["hd" + suffix] = h / n;
        values["ssd" + suffix] = ss / n;
    }
}

void DrawingGuideValues::spendOperation() {
    // A budget of 4 covers one three-operand formula, 1 for the formula and 3 for its operands;
    // the next charge brings the count to -1 and throws.
    remainingOperations -= 1;
    if (remainingOperations < 0) throw GeometryProjectionError("図形パス・guideの計算上限を超えました。");
}

double DrawingGuideValues::operand(std::string_view text) {
    spendOperation();
    // The table is asked first because a name may begin with a digit, such as "3cd4". A stored
    // name therefore wins over a number of the same spelling.
    if (const auto found = values.find(text); found != values.end()) return found->second;
    // The platform's reader refuses partial text and non-finite values ("inf", "1e999").
    if (const auto number = Platform::parseDouble(text)) return *number;
    throw GeometryProjectionError("図形guide " + std::string(text) + " を解決できません。");
}

double DrawingGuideValues::formula(std::string_view text) {
    spendOperation();
    const std::vector<std::string_view> words = pieces(text);
    const auto found = words.empty() ? operators.end()
                                     : std::find_if(operators.begin(), operators.end(),
                                                    [&](const Operator& op) { return op.name == words.front(); });
    // The operand count check also keeps the loop below inside the three-element array.
    if (found == operators.end() || static_cast<int>(words.size()) - 1 != found->operandCount) {
        throw GeometryProjectionError("図形guide式の演算または引数数が未対応・不正です。");
    }
    std::array<double, 3> operands{};
    for (std::size_t i = 1; i < words.size(); ++i) operands[i - 1] = operand(words[i]);
    // The operands are all resolved before the operator runs, so "?:" fails on an unknown name
    // even in the branch it does not pick.
    const double result = found->evaluate(operands[0], operands[1], operands[2]);
    if (!std::isfinite(result)) throw GeometryProjectionError("図形guide式の結果が非有限値です。");
    return result;
}

}  // namespace Orvessa::PresentationLayout
