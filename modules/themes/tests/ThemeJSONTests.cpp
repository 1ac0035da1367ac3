#include <Themes/ThemeJSON.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ThemeSamples.hpp"

namespace {

using namespace Themes;
using ThemeSamples::hex;

constexpr std::string_view invalidCaseCount = "Invalid number of keys found, expected one.";

template <class T>
T decode(const std::string& text) {
    return decodeJSON<T>(Platform::JSON::parse(text));
}

template <class T>
void expectRoundTrip(const T& value, const std::string& expectedJSON) {
    const JSONValue encoded = encodeJSON(value);
    EXPECT_EQ(encoded, JSONValue::parse(expectedJSON));
    EXPECT_EQ(decodeJSON<T>(encoded), value) << expectedJSON;
}

// The "colors" array of a scheme, with the given slot texts all black.
std::string colorPairs(const std::vector<std::string>& slots) {
    std::string text = "[";
    for (const auto& slot : slots) {
        if (text.size() > 1) text += ",";
        text += "\"" + slot + R"(",{"rgb":{"_0":{"red":0,"green":0,"blue":0}}})";
    }
    return text + "]";
}

std::string scheme(const std::string& pairs) {
    return R"({"id":"c","name":"n","colors":)" + pairs + "}";
}

const std::vector<std::string> elevenSlots = {"dark1",   "light1",  "dark2",   "light2",  "accent1",  "accent2",
                                              "accent3", "accent4", "accent5", "accent6", "hyperlink"};

TEST(ThemeJSON, EncodedForms) {
    expectRoundTrip(hex("0A0B0C"), R"({"red":10,"green":11,"blue":12})");
    expectRoundTrip(ThemeColorSlot::followedHyperlink, R"("followedHyperlink")");
    expectRoundTrip(ThemeColor::rgb(hex("4472C4")), R"({"rgb":{"_0":{"red":68,"green":114,"blue":196}}})");
    expectRoundTrip(ThemeColor::system(SystemThemeColor("windowText")), R"({"system":{"_0":"windowText"}})");
    expectRoundTrip(ThemeColor::system(SystemThemeColor("window"), hex("FFFFFF")),
                    R"({"system":{"_0":"window","fallback":{"red":255,"green":255,"blue":255}}})");
    expectRoundTrip(ThemeFontRole::major, R"({"major":{}})");
    expectRoundTrip(FontScript::japanese, R"({"japanese":{}})");
    expectRoundTrip(FontReference::named(FontName("Arial")), R"({"named":{"_0":"Arial"}})");
    expectRoundTrip(FontReference::theme(ThemeFontRole::minor, FontScript::eastAsian),
                    R"({"theme":{"role":{"minor":{}},"script":{"eastAsian":{}}}})");
    expectRoundTrip(ThemeFontSet{}, R"({"supplemental":[]})");
    expectRoundTrip(
        ThemeFontSet{FontName("Calibri"), std::nullopt, FontName(""), {{ScriptTag("Jpan"), FontName("メイリオ")}}},
        R"({"latin":"Calibri","complexScript":"","supplemental":["Jpan","メイリオ"]})");
    expectRoundTrip(ThemeFontScheme{ThemeID("f"), "", {}, {}},
                    R"({"id":"f","name":"","major":{"supplemental":[]},"minor":{"supplemental":[]}})");
    expectRoundTrip(LanguageTag("ja-JP"), R"("ja-JP")");
}

TEST(ThemeJSON, LenientReading) {
    // Other members are ignored, and null reads as absent.
    EXPECT_EQ(decode<ThemeColor>(R"({"rgb":{"_0":{"red":1,"green":2,"blue":3}},"extra":true})"),
              ThemeColor::rgb(SRGBColor{1, 2, 3}));
    EXPECT_EQ(decode<ThemeColor>(R"({"system":{"_0":"window","fallback":null}})"),
              ThemeColor::system(SystemThemeColor("window")));
    EXPECT_EQ(decode<ThemeFontSet>(R"({"latin":null,"eastAsian":"MS Mincho","supplemental":[],"x":1})"),
              (ThemeFontSet{std::nullopt, FontName("MS Mincho"), std::nullopt, {}}));
    EXPECT_EQ(decode<ThemeFontRole>(R"({"minor":{"ignored":1},"heading":{}})"), ThemeFontRole::minor);

    const auto designs = ThemeSamples::twoDesigns();
    JSONValue design = encodeJSON(designs[0]);
    design["colorsSourceName"] = nullptr;
    design["notes"] = "ignored";
    EXPECT_EQ(decodeJSON<ThemeDesign>(design), designs[0]);

    // Any pair order.
    auto colors = ThemeSamples::officeColors();
    JSONValue reordered = encodeJSON(colors);
    JSONValue pairs = JSONValue::array();
    for (std::size_t i = reordered["colors"].size(); i >= 2; i -= 2) {
        pairs.push_back(reordered["colors"][i - 2]);
        pairs.push_back(reordered["colors"][i - 1]);
    }
    reordered["colors"] = pairs;
    EXPECT_EQ(decodeJSON<ThemeColorScheme>(reordered), colors);
}

TEST(ThemeJSON, MalformedInputIsRefused) {
    struct Case {
        std::string what;
        std::function<void()> decode;
        std::optional<std::string_view> message;  // when the message is fixed
    };
    auto twice = elevenSlots;
    twice.back() = "accent6";  // accent6 twice, hyperlink missing
    twice.push_back("followedHyperlink");
    auto odd = colorPairs(elevenSlots);
    odd.insert(odd.size() - 1, R"(,"followedHyperlink")");
    const std::vector<Case> cases = {
        {"color with both cases",
         [] { decode<ThemeColor>(R"({"rgb":{"_0":{"red":0,"green":0,"blue":0}},"system":{"_0":"x"}})"); },
         invalidCaseCount},
        {"color with no case", [] { decode<ThemeColor>(R"({"srgb":{}})"); }, invalidCaseCount},
        {"role with both cases", [] { decode<ThemeFontRole>(R"({"major":{},"minor":{}})"); }, invalidCaseCount},
        {"role with another name", [] { decode<ThemeFontRole>(R"({"heading":{}})"); }, invalidCaseCount},
        {"script with no case", [] { decode<FontScript>(R"({})"); }, invalidCaseCount},
        {"reference with both cases", [] { decode<FontReference>(R"({"named":{"_0":"A"},"theme":{}})"); },
         invalidCaseCount},
        {"scheme missing a slot", [=] { decode<ThemeColorScheme>(scheme(colorPairs(elevenSlots))); },
         incompleteColorSchemeMessage},
        {"scheme naming a slot twice", [=] { decode<ThemeColorScheme>(scheme(colorPairs(twice))); },
         incompleteColorSchemeMessage},
        {"odd-length color pairs", [=] { decode<ThemeColorScheme>(scheme(odd)); }, std::nullopt},
        {"unknown slot text", [] { decode<ThemeColorScheme>(scheme(colorPairs({"dk1"}))); }, std::nullopt},
        {"channel of 256", [] { decode<SRGBColor>(R"({"red":256,"green":0,"blue":0})"); }, std::nullopt},
        {"negative channel", [] { decode<SRGBColor>(R"({"red":0,"green":-1,"blue":0})"); }, std::nullopt},
        {"fractional channel", [] { decode<SRGBColor>(R"({"red":0,"green":0,"blue":0.5})"); }, std::nullopt},
        {"missing channel", [] { decode<SRGBColor>(R"({"red":0,"green":0})"); }, std::nullopt},
        {"null required channel", [] { decode<SRGBColor>(R"({"red":0,"green":0,"blue":null})"); }, std::nullopt},
        {"role payload not an object", [] { decode<ThemeFontRole>(R"({"major":true})"); }, std::nullopt},
        {"theme reference without script", [] { decode<FontReference>(R"({"theme":{"role":{"major":{}}}})"); },
         std::nullopt},
        {"font set without supplemental",
         [] { decode<ThemeFontSet>(R"({"latin":"A","eastAsian":"B","complexScript":"C"})"); }, std::nullopt},
        {"odd-length supplemental", [] { decode<ThemeFontSet>(R"({"supplemental":["Jpan"]})"); }, std::nullopt},
        {"face that is not a string", [] { decode<ThemeFontSet>(R"({"latin":1,"supplemental":[]})"); }, std::nullopt},
        {"slot text of another case", [] { decode<ThemeColorSlot>(R"("Accent1")"); }, std::nullopt},
        {"font scheme without name",
         [] { decode<ThemeFontScheme>(R"({"id":"f","major":{"supplemental":[]},"minor":{"supplemental":[]}})"); },
         std::nullopt},
    };
    for (const auto& testCase : cases) {
        try {
            testCase.decode();
            ADD_FAILURE() << testCase.what << ": decoded";
        } catch (const Platform::JSON::DecodingError& error) {
            if (testCase.message) {
                EXPECT_EQ(error.what(), *testCase.message) << testCase.what;
            }
        }
    }
}

}  // namespace
