/*
 * These tests cover the evaluator for DrawingML shape guides. Constructing DrawingGuideValues from
 * a size and an operation budget fills a table of built-in names; formula and operand then read
 * that table and spend the budget. Failures are compared by the message that geometryFailure
 * returns, so the exact wording is part of what is tested.
 */
#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeometryTestSupport.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using PresentationModel::LayoutSize;
using Testing::geometryFailure;

TEST(DrawingGuideValues, BuiltInNamesAreInEMU) {
    const DrawingGuideValues values({100, 50}, 10);
    // The size is in points and the table in EMU, 12,700 to the point: 100 becomes 1,270,000. ss
    // is the shorter side, so ssd32 is 635,000 / 32 = 19,843.75. Angles are in 60,000ths of a
    // degree, which makes cd2, half a circle, 10,800,000.
    EXPECT_EQ(values.values.size(), 47u);
    const std::map<std::string, double> expected{{"l", 0},
                                                 {"t", 0},
                                                 {"r", 1'270'000},
                                                 {"b", 635'000},
                                                 {"w", 1'270'000},
                                                 {"h", 635'000},
                                                 {"hc", 635'000},
                                                 {"vc", 317'500},
                                                 {"ss", 635'000},
                                                 {"ls", 1'270'000},
                                                 {"wd2", 635'000},
                                                 {"hd4", 158'750},
                                                 {"ssd32", 19'843.75},
                                                 {"wd10", 127'000},
                                                 {"cd2", 10'800'000},
                                                 {"cd4", 5'400'000},
                                                 {"3cd4", 16'200'000},
                                                 {"7cd8", 18'900'000},
                                                 {"5cd8", 13'500'000}};
    for (const auto& [name, value] : expected) EXPECT_EQ(values.values.at(name), value) << name;
    // Filling the table costs nothing; the budget is left for the formulas.
    EXPECT_EQ(values.remainingOperations, 10);

    // A size of zero is valid and gives zeros, unlike the negative sizes refused below.
    const DrawingGuideValues empty({0, 0}, 1);
    EXPECT_EQ(empty.values.at("ss"), 0);
    EXPECT_EQ(empty.values.at("wd2"), 0);
    EXPECT_EQ(empty.values.at("ssd32"), 0);
}

TEST(DrawingGuideValues, RefusesBadSizesAndBudgets) {
    const double inf = std::numeric_limits<double>::infinity();
    // 1e305 is finite and passes the first check, but in EMU it would be 1.27e309, beyond the
    // range of a double. That is why it has a message of its own.
    const struct {
        LayoutSize size;
        std::int64_t budget;
        std::string message;
    } cases[] = {
        {{-1, 10}, 10, "図形寸法または計算上限が不正です。"},
        {{10, std::nan("")}, 10, "図形寸法または計算上限が不正です。"},
        {{inf, 10}, 10, "図形寸法または計算上限が不正です。"},
        {{10, 10}, 0, "図形寸法または計算上限が不正です。"},
        {{10, 10}, -5, "図形寸法または計算上限が不正です。"},
        {{1e305, 10}, 10, "図形寸法が上限外です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width);
        EXPECT_EQ(geometryFailure([&] { DrawingGuideValues(c.size, c.budget); }), c.message);
    }
}

TEST(DrawingGuideValues, EvaluatesEveryOperator) {
    // The less obvious ones: "?:" takes its second operand only when the first is above zero, so 0
    // selects the third. "at2" takes x before y, so 0 1 is a quarter circle. "mod" is the length
    // of a vector, the root of 4 + 9 + 36. "pin" takes the lower bound, the value, then the upper
    // bound.
    const struct {
        const char* formula;
        double expected;
    } cases[] = {
        {"*/ 6 4 3", 8},
        {"+- 6 4 3", 7},
        {"+/ 6 4 5", 2},
        {"?: 1 2 3", 2},
        {"?: 0 2 3", 3},
        {"?: -1 2 3", 3},
        {"abs -7", 7},
        {"at2 0 1", 5'400'000},
        {"at2 -1 0", 10'800'000},
        {"cat2 10 3 4", 6},
        {"cos 100 cd2", -100},
        {"max 3 5", 5},
        {"min 3 5", 3},
        {"mod 2 3 6", 7},
        {"pin 0 150000 100000", 100'000},
        {"pin 10 5 20", 10},
        {"pin 0 50 100", 50},
        {"sat2 10 3 4", 8},
        {"sin 100 cd4", 100},
        {"sqrt 16", 4},
        {"tan 100 cd8", 100},
        {"val w", 1'270'000},
        // Whitespace of any kind and amount separates pieces; numbers take signs and exponents.
        {"  */\tw\n 1e3   2e3 ", 635'000},
        {"val -5400000", -5'400'000},
        {"+- +1.5 .5 0", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // A new evaluator for each case keeps one formula from using up the budget of the next.
        DrawingGuideValues values({100, 50}, 100);
        // The trigonometric results are not exact in floating point, hence the tolerance.
        EXPECT_NEAR(values.formula(c.formula), c.expected, 1e-6);
    }
}

TEST(DrawingGuideValues, RefusesBadFormulas) {
    const std::string unsupported = "図形guide式の演算または引数数が未対応・不正です。";
    const std::string nonFinite = "図形guide式の結果が非有限値です。";
    // Three kinds of failure are told apart: a result that is not finite, an unknown operator or
    // wrong number of operands, and an operand that is neither a number nor a known name. Surplus
    // operands are refused, not ignored. 1e300 times 1e300 overflows before the division could
    // bring it back. inf, nan and 0x10 are forms that C number parsing accepts, but here they are
    // treated as unknown names.
    const struct {
        const char* formula;
        std::string message;
    } cases[] = {
        {"*/ w 1 0", nonFinite},
        {"sqrt -4", nonFinite},
        {"+/ 0 0 0", nonFinite},
        {"*/ 1e300 1e300 1", nonFinite},
        {"val", unsupported},
        {"+- 1 2", unsupported},
        {"+- 1 2 3 0", unsupported},
        {"", unsupported},
        {"   ", unsupported},
        {"pow 2 3", unsupported},
        {"val inf", "図形guide inf を解決できません。"},
        {"val nan", "図形guide nan を解決できません。"},
        {"val 1e999", "図形guide 1e999 を解決できません。"},
        {"val 0x10", "図形guide 0x10 を解決できません。"},
        {"val unknown", "図形guide unknown を解決できません。"},
        {"val 12px", "図形guide 12px を解決できません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        DrawingGuideValues values({100, 50}, 100);
        EXPECT_EQ(geometryFailure([&] { values.formula(c.formula); }), c.message);
    }
}

TEST(DrawingGuideValues, BudgetAllowsExactlyItsOperations) {
    DrawingGuideValues four({10, 10}, 4);
    EXPECT_EQ(four.formula("*/ w 1 2"), 63'500);
    EXPECT_EQ(four.remainingOperations, 0);
    EXPECT_EQ(geometryFailure([&] { four.operand("w"); }), "図形パス・guideの計算上限を超えました。");

    // The third operand is the fourth operation.
    DrawingGuideValues three({10, 10}, 3);
    EXPECT_EQ(geometryFailure([&] { three.formula("*/ w 1 2"); }), "図形パス・guideの計算上限を超えました。");

    // A budget of n allows exactly n operands, and the next one fails; a literal costs as much as
    // a name.
    for (const std::int64_t budget : {1, 7, 50'000}) {
        DrawingGuideValues values({10, 10}, budget);
        for (std::int64_t i = 0; i < budget; ++i) values.operand("1");
        EXPECT_EQ(geometryFailure([&] { values.operand("1"); }), "図形パス・guideの計算上限を超えました。");
    }
}

// formula is given no name for its result, so whoever evaluates a list of guides must store each
// value before a later guide can refer to it.
TEST(DrawingGuideValues, OperandsSeeOnlyValuesStoredBefore) {
    DrawingGuideValues values({10, 10}, 100);
    EXPECT_EQ(geometryFailure([&] { values.formula("val later"); }), "図形guide later を解決できません。");
    values.values["earlier"] = 42;
    EXPECT_EQ(values.formula("+- earlier 0 2"), 40);
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
