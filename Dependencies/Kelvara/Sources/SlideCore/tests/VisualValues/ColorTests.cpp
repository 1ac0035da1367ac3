// Colours are stored as written, compare structurally and have one JSON form.
#include <gtest/gtest.h>

#include <SlideCore/Color.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::invalidCaseCount;
using Testing::json;
using Testing::roundTrip;

// Goes in as the third member of a ColorTransform, which the JSON form writes under "namespace".
const CanonicalText drawingML = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Each row is checked in both directions. Both sides are compared as parsed JSON, so the line
// breaks inside the long expected literal do not count. The lumOff row has no value, and its
// written form must leave the "value" key out instead of writing null.
TEST(Color, ConstantsAndCasesEncodeToTheirExactForms) {
    struct Case {
        Color color;
        const char* expected;
    };
    const Case cases[] = {
        {Color::black, R"({"rgb":{"_0":"000000"}})"},
        {Color::white, R"({"rgb":{"_0":"FFFFFF"}})"},
        {Color::blue, R"({"rgb":{"_0":"2364AA"}})"},
        {Color::theme("accent1"), R"({"theme":{"_0":"accent1"}})"},
        {Color::value({ColorBase::system("windowText"), {}}),
         R"({"value":{"_0":{"base":{"system":{"name":"windowText"}},"transforms":[]}}})"},
        {Color::value(
             {ColorBase::scheme("bg1"), {{"alphaMod", "50000", drawingML}, {"lumOff", std::nullopt, "urn:x"}}}),
         R"({"value":{"_0":{"base":{"scheme":{"_0":"bg1"}},"transforms":[
             {"name":"alphaMod","value":"50000","namespace":"http://schemas.openxmlformats.org/drawingml/2006/main"},
             {"name":"lumOff","namespace":"urn:x"}]}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(encodeJSON(c.color), json(c.expected));
        EXPECT_EQ(decodeJSON<Color>(json(c.expected)), c.color);
    }
}

TEST(Color, EveryBaseRoundTrips) {
    const ColorBase bases[] = {
        ColorBase::sRGB("2364aa"),
        ColorBase::scheme("tx1"),
        ColorBase::system("window", CanonicalText("FFFFFF")),
        ColorBase::system("window"),
        ColorBase::scRGB(0.5, 0.25, 1),
        ColorBase::hsl(120, 0.5, 0.75),
        ColorBase::preset("cornflowerBlue"),
    };
    for (const ColorBase& base : bases) {
        SCOPED_TRACE(encodeJSON(base).dump());
        // Wrapping the base in a full colour takes the base and a transform through the coder
        // together. The transform value "40%" is text, so it must come back with its percent sign.
        const Color color = Color::value({base, {{"alpha", "40%", drawingML}}});
        EXPECT_EQ(roundTrip(color), color);
    }
    // A round trip would still pass if encoder and decoder agreed on a wrong key, so the member
    // names of the numeric bases are pinned here.
    EXPECT_EQ(encodeJSON(ColorBase::scRGB(0.5, 0.25, 1)), json(R"({"scRGB":{"red":0.5,"green":0.25,"blue":1}})"));
    EXPECT_EQ(encodeJSON(ColorBase::hsl(120, 0.5, 0.75)),
              json(R"({"hsl":{"hue":120,"saturation":0.5,"luminance":0.75}})"));
}

TEST(Color, EqualityIsStructural) {
    EXPECT_NE(Color::rgb("2364AA"), Color::rgb("2364aa")) << "letter case of hex digits matters";
    // The same digits held by the rgb case and by a value with an sRGB base and no transforms
    // remain two different colours; equality does not resolve them first.
    EXPECT_NE(Color::rgb("2364AA"), Color::value({ColorBase::sRGB("2364AA"), {}}));
    // The first name ends in the single code point U+00E9, the second in "e" plus the combining
    // accent U+0301. They are canonically equivalent, so they must compare equal.
    EXPECT_EQ(Color::theme("caf\u00E9"), Color::theme("cafe\u0301"));

    const ColorTransform alpha{"alpha", "50000", drawingML};
    const ColorTransform lumMod{"lumMod", "75000", drawingML};
    // Transforms form a sequence: the same two in the other order make a different value.
    EXPECT_NE((ColorValue{ColorBase::scheme("accent1"), {alpha, lumMod}}),
              (ColorValue{ColorBase::scheme("accent1"), {lumMod, alpha}}));
    // An absent value and an empty one are distinct.
    EXPECT_NE(ColorTransform({"alpha", std::nullopt, drawingML}), ColorTransform({"alpha", "", drawingML}));
}

TEST(Color, DecodingAcceptsOnlyTheDocumentedForms) {
    struct Case {
        const char* input;
        std::string failure;  // "decoded" when decoding succeeds
    };
    // Exactly one known case key must be present. Unknown keys are not counted: "extra" alone
    // gives zero cases and fails, while "extra" beside "rgb" decodes. A null optional member reads
    // as absent, but a missing "transforms" is an error even when there are none to list.
    const Case colors[] = {
        {R"({"rgb":{"_0":"FFFFFF"},"theme":{"_0":"bg1"}})", std::string(invalidCaseCount)},
        {R"({})", std::string(invalidCaseCount)},
        {R"({"extra":1})", std::string(invalidCaseCount)},
        {R"({"rgb":{"_0":"FFFFFF"},"extra":1})", "decoded"},
        {R"({"rgb":{}})", R"(missing member "_0")"},
        {R"({"rgb":{"_0":255}})", "expected a string, found number"},
        {R"({"value":{"_0":{"base":{"preset":{"_0":"red"}}}}})", R"(missing member "transforms")"},
        {R"({"value":{"_0":{"base":{"preset":{"_0":"red"}},"transforms":[]}}})", "decoded"},
        {R"({"value":{"_0":{"base":{"system":{"name":"window","fallback":null}},"transforms":[]}}})", "decoded"},
        {R"({"value":{"_0":{"base":{"sRGB":{"_0":"FFFFFF"},"scheme":{"_0":"bg1"}},"transforms":[]}}})",
         std::string(invalidCaseCount)},
        {R"({"value":{"_0":{"base":{"hsl":{"hue":1,"saturation":1}},"transforms":[]}}})",
         R"(missing member "luminance")"},
        {R"({"value":{"_0":{"base":{"scheme":{"_0":"bg1"}},"transforms":[{"name":"alpha","value":null,"namespace":"a"}]}}})",
         "decoded"},
        {R"({"value":{"_0":{"base":{"scheme":{"_0":"bg1"}},"transforms":[{"name":"alpha"}]}}})",
         R"(missing member "namespace")"},
    };
    for (const Case& c : colors) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(decodingFailure<Color>(json(c.input)), c.failure);
    }
    // Index 11 is the row whose transform has "value":null. A row added above it shifts the index,
    // so this number must move with it.
    const Color withNullValue = decodeJSON<Color>(json(colors[11].input));
    EXPECT_EQ(std::get<Color::Value>(withNullValue.payload).value.transforms.front().value, std::nullopt);
}

}  // namespace
}  // namespace SlideCore
