#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Orvessa::PresentationModel;
using Kind = JSONDecodingError::Kind;

TEST(LayoutColor, FromHexReadsAnUnsignedThirtyTwoBitNumber) {
    const LayoutColor accent{232 / 255.0, 170 / 255.0, 66 / 255.0, 1};
    struct Case {
        std::string hex;
        LayoutColor expected;
    };
    const Case cases[] = {
        {"2364AA", {0.13725490196078433, 0.39215686274509803, 0.6666666666666666, 1}},
        {"e8aa42", accent},
        {"E8AA42", accent},
        {"+E8AA42", accent},
        {"0000000000FF", {0, 0, 1, 1}},           // leading zeros are no digits of the value
        {"F0F", {0, 15 / 255.0, 15 / 255.0, 1}},  // no shorthand
        {"80FF0000", {1, 0, 0, 1}},               // the top byte is ignored, not read as alpha
        {"FFFFFFFF", LayoutColor::white},
        // Anything the unsigned parse refuses gives black.
        {"#E8AA42", LayoutColor::black},
        {"0xE8AA42", LayoutColor::black},
        {" E8AA42", LayoutColor::black},
        {"E8AA42 ", LayoutColor::black},
        {"", LayoutColor::black},
        {"+", LayoutColor::black},
        {"-", LayoutColor::black},
        {"-0", LayoutColor::black},
        {"-FF", LayoutColor::black},
        {"1FFFFFFFF", LayoutColor::black},  // nine significant digits overflow
        {"E8AA4G", LayoutColor::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(LayoutColor::fromHex(c.hex, 1), c.expected);
    }
}

TEST(LayoutColor, AlphaIsKeptAsGivenAndTheConstantsAreExact) {
    EXPECT_EQ(LayoutColor::fromHex("000000", 2.5).alpha, 2.5);
    EXPECT_EQ(LayoutColor::fromHex("zz", -1).alpha, -1);
    EXPECT_EQ(LayoutColor::black, (LayoutColor{0, 0, 0, 1}));
    EXPECT_EQ(LayoutColor::white, (LayoutColor{1, 1, 1, 1}));
    EXPECT_EQ(LayoutColor::fromHex("FFFFFF", 1), LayoutColor::white);
}

TEST(LayoutPaintJSON, ColorsWriteAlphaAndReadAMissingOneAsOpaque) {
    EXPECT_EQ(encodeJSON(LayoutColor{1, 0, 0, 1}),
              JSONValue::parse(R"({"red":1.0,"green":0.0,"blue":0.0,"alpha":1.0})"));
    EXPECT_EQ(decodeJSON<LayoutColor>(JSONValue::parse(R"({"red":0.5,"green":0.5,"blue":0.5})")),
              (LayoutColor{0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(decodeJSON<LayoutColor>(JSONValue::parse(R"({"red":0,"green":0,"blue":0,"alpha":null})")),
              LayoutColor::black);
    try {
        decodeJSON<LayoutColor>(JSONValue::parse(R"({"red":0.5,"green":0.5,"alpha":1})"));
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::keyNotFound);
        EXPECT_NE(error.description().find("\"blue\""), std::string::npos);
    }
}

TEST(LayoutPaintJSON, StrokesWriteOptionalMembersOnlyWhenPresent) {
    const LayoutStroke plain{.color = LayoutColor::black, .width = 2, .dash = {4, 3}, .endArrow = true};
    const JSONValue json = encodeJSON(plain);
    EXPECT_EQ(json.size(), 5u);
    for (const char* key : {"color", "width", "dash", "startArrow", "endArrow"}) EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(decodeJSON<LayoutStroke>(json), plain);

    LayoutStroke full = plain;
    full.startDecoration = LayoutLineEnd{LayoutLineEndKind::none, 3, 3};
    full.endDecoration = LayoutLineEnd{LayoutLineEndKind::stealth, 2, 5};
    full.source = LayoutStrokeSource::svg;
    full.cap = LayoutLineCap::round;
    full.join = LayoutLineJoin::bevel;
    const JSONValue fullJSON = encodeJSON(full);
    EXPECT_EQ(fullJSON.at("cap"), "rnd");
    EXPECT_EQ(fullJSON.at("join"), "bevel");
    EXPECT_EQ(fullJSON.at("source"), "svg");
    EXPECT_EQ(fullJSON.at("endDecoration"), JSONValue::parse(R"({"kind":"stealth","width":2.0,"length":5.0})"));
    EXPECT_EQ(decodeJSON<LayoutStroke>(fullJSON), full);
    EXPECT_NE(full, plain);
}

TEST(LayoutPaintJSON, EnumerationsReadOnlyTheirRawValues) {
    EXPECT_EQ(decodeJSON<LayoutLineCap>(JSONValue("rnd")), LayoutLineCap::round);
    EXPECT_EQ(decodeJSON<LayoutLineCap>(JSONValue("sq")), LayoutLineCap::square);
    EXPECT_EQ(decodeJSON<LayoutStrokeSource>(JSONValue("drawingML")), LayoutStrokeSource::drawingML);
    EXPECT_EQ(Platform::fromString<LayoutLineJoin>("rnd"), std::nullopt);
    const std::pair<const char*, JSONValue (*)(const JSONValue&)> refused[] = {
        {"round", [](const JSONValue& j) { return encodeJSON(decodeJSON<LayoutLineCap>(j)); }},
        {"Miter", [](const JSONValue& j) { return encodeJSON(decodeJSON<LayoutLineJoin>(j)); }},
        {"SVG", [](const JSONValue& j) { return encodeJSON(decodeJSON<LayoutStrokeSource>(j)); }},
        {"arrowhead", [](const JSONValue& j) { return encodeJSON(decodeJSON<LayoutLineEndKind>(j)); }},
    };
    for (const auto& [text, decode] : refused) {
        SCOPED_TRACE(text);
        try {
            decode(JSONValue(text));
            ADD_FAILURE() << "decoded";
        } catch (const JSONDecodingError& error) {
            EXPECT_EQ(error.kind(), Kind::dataCorrupted);
        }
    }
}

TEST(LayoutPaintJSON, GradientsAndShadowsRoundTripAndRequireEveryKey) {
    const LayoutGradient gradient{
        {{0, LayoutColor::white}, {0.25, {0.1, 0.2, 0.3, 0.5}}, {1, LayoutColor::black}}, -45, true};
    EXPECT_EQ(decodeJSON<LayoutGradient>(encodeJSON(gradient)), gradient);
    const LayoutShadow shadow{3, -4.5, 0, {0, 0, 0, 0.35}};
    EXPECT_EQ(decodeJSON<LayoutShadow>(encodeJSON(shadow)), shadow);

    JSONValue missingBlur = encodeJSON(shadow);
    missingBlur.erase("blur");
    EXPECT_THROW(decodeJSON<LayoutShadow>(missingBlur), JSONDecodingError);
    JSONValue missingScaled = encodeJSON(gradient);
    missingScaled.erase("scaled");
    EXPECT_THROW(decodeJSON<LayoutGradient>(missingScaled), JSONDecodingError);

    try {
        JSONValue badStop = encodeJSON(gradient);
        badStop["stops"][1]["color"]["green"] = "0.2";
        decodeJSON<LayoutGradient>(badStop);
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::typeMismatch);
        EXPECT_EQ(error.path(), "stops[1].color.green");
    }
}

}  // namespace
