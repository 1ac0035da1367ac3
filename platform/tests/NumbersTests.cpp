#include <Platform/Numbers.hpp>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using namespace Platform;

TEST(Numbers, ParseDouble) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1", 1.0},
        {"-2.5", -2.5},
        {"+3", 3.0},
        {"1.5e3", 1500.0},
        {"2E-2", 0.02},
        {".5", 0.5},
        {"5.", 5.0},
        {"-0", -0.0},
        {"1e-400", 0.0},
        {" 1", {}},
        {"1 ", {}},
        {"", {}},
        {"+", {}},
        {"-", {}},
        {".", {}},
        {"1e", {}},
        {"1e+", {}},
        {"e5", {}},
        {"1e400", {}},
        {"-1e400", {}},
        {"inf", {}},
        {"-Infinity", {}},
        {"nan", {}},
        {"0x10", {}},
        {"0x1p3", {}},
        {"1,5", {}},
        {"1.2.3", {}},
        {"--1", {}},
        {std::string("1\0", 2), {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDouble(c.text);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << "'" << c.text << "'";
        if (parsed) {
            EXPECT_EQ(*parsed, *c.value) << c.text;
        }
    }
    EXPECT_TRUE(std::signbit(*parseDouble("-0")));
}

// Both grammars side by side; parseNumber keeps non-finite results, which
// parseDouble then refuses.
TEST(Numbers, ParseNumberGrammars) {
    constexpr double inf = HUGE_VAL;
    constexpr double nan = NAN;
    struct Case {
        std::string text;
        std::optional<double> plainDecimal;
        std::optional<double> cLibrary;
    };
    const Case cases[] = {
        {"+1.5e2", 150.0, 150.0},
        {"-.5E-1", -0.05, -0.05},
        {"1e999", inf, inf},
        {"-1e999", -inf, -inf},
        {"0x10", {}, 16.0},
        {"-0X1.8p1", {}, -3.0},
        {"0x", {}, {}},
        {"inf", {}, inf},
        {"-Infinity", {}, -inf},
        {"NaN", {}, nan},
        {"nan(1)", {}, nan},
        {"infinit", {}, {}},
        {"", {}, {}},
        {"+", {}, {}},
        {" 1", {}, {}},
        {"\t1", {}, {}},
        {"1 ", {}, {}},
        {" inf", {}, {}},
        {"1,5", {}, {}},
        {std::string("1\0", 2), {}, {}},
    };
    const auto same = [](std::optional<double> a, std::optional<double> b) {
        if (!a || !b) return a.has_value() == b.has_value();
        return std::isnan(*a) ? std::isnan(*b) : *a == *b;
    };
    const auto finite = [](std::optional<double> value) {
        return value && std::isfinite(*value) ? value : std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_TRUE(same(parseNumber(c.text, NumberGrammar::plainDecimal), c.plainDecimal));
        EXPECT_TRUE(same(parseNumber(c.text, NumberGrammar::cLibrary), c.cLibrary));
        EXPECT_TRUE(same(parseDouble(c.text), finite(c.plainDecimal)));
        EXPECT_TRUE(same(parseDouble(c.text, NumberGrammar::cLibrary), finite(c.cLibrary)));
    }
}

TEST(Numbers, ParseDoubleIgnoresTheProcessLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    EXPECT_EQ(parseDouble("1,5"), std::nullopt);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(Numbers, ParseIntegers) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> signedValue;
        std::optional<std::uint64_t> unsignedValue;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"+42", 42, 42},
        {"-42", -42, {}},
        {"-0", 0, {}},
        {"9223372036854775807", INT64_MAX, 9223372036854775807u},
        {"-9223372036854775808", INT64_MIN, {}},
        {"9223372036854775808", {}, 9223372036854775808u},
        {"18446744073709551615", {}, UINT64_MAX},
        {"18446744073709551616", {}, {}},
        {"", {}, {}},
        {"+", {}, {}},
        {"-", {}, {}},
        {"+-1", {}, {}},
        {" 1", {}, {}},
        {"1 ", {}, {}},
        {"1.0", {}, {}},
        {"0x10", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInt64(c.text), c.signedValue) << "'" << c.text << "'";
        EXPECT_EQ(parseUInt64(c.text), c.unsignedValue) << "'" << c.text << "'";
    }
}

}  // namespace
