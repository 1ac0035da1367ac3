#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace Orvessa::PresentationModel;
using Kind = JSONDecodingError::Kind;

void expectPoint(LayoutPoint point, double x, double y) {
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
}

TEST(LayoutTransform, RotationKeepsTheUnroundedSineAndCosine) {
    EXPECT_EQ(LayoutTransform::rotation(30), (LayoutTransform{0.8660254037844387, 0.49999999999999994,
                                                              -0.49999999999999994, 0.8660254037844387, 0, 0}));
    expectPoint(LayoutTransform::rotation(90).apply(1, 0), 6.123233995736766e-17, 1);

    // rotation(0) holds −0 in c, which still compares equal to the identity.
    const LayoutTransform none = LayoutTransform::rotation(0);
    EXPECT_TRUE(std::signbit(none.c));
    EXPECT_EQ(none, LayoutTransform::identity);
}

TEST(LayoutTransform, MultipliedAppliesTheArgumentFirst) {
    const auto translate = LayoutTransform::translation(10, 0);
    const auto scale = LayoutTransform::scale(2, 2);
    expectPoint(translate.multiplied(scale).apply(1, 1), 12, 2);
    expectPoint(scale.multiplied(translate).apply(1, 1), 22, 2);

    // A rotation about a centre, read right to left.
    const LayoutPoint moved = LayoutTransform::translation(5, 5)
                                  .multiplied(LayoutTransform::rotation(180))
                                  .multiplied(LayoutTransform::translation(-5, -5))
                                  .apply(0, 0);
    EXPECT_NEAR(moved.x, 10, 1e-12);
    EXPECT_NEAR(moved.y, 10, 1e-12);
}

TEST(LayoutTransform, IdentityIsNeutralOnBothSides) {
    const LayoutTransform samples[] = {
        LayoutTransform::rotation(33),
        {0.1, -2.5, 3e-9, 7, -1e6, 0.3},
        LayoutTransform::scale(-1, 0).multiplied(LayoutTransform::translation(1.5, -2.25)),
    };
    for (const auto& t : samples) {
        EXPECT_EQ(LayoutTransform::identity.multiplied(t), t);
        EXPECT_EQ(t.multiplied(LayoutTransform::identity), t);
    }
}

TEST(LayoutTransform, NonFiniteValuesPropagateAndNaNIsUnequalToItself) {
    const auto broken = LayoutTransform::translation(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_NE(broken, broken);
    EXPECT_TRUE(std::isnan(broken.apply(0, 0).x));
    EXPECT_TRUE(std::isinf(LayoutTransform::scale(INFINITY, 1).apply(1, 0).x));
}

TEST(LayoutGeometryJSON, PathCommandsTakeOneCaseKeyWithTheirPayloadObject) {
    const std::pair<LayoutPathCommand, const char*> cases[] = {
        {LayoutPathCommand::move({0, 0}), R"({"move":{"_0":{"x":0,"y":0}}})"},
        {LayoutPathCommand::line({1, 2.5}), R"({"line":{"_0":{"x":1,"y":2.5}}})"},
        {LayoutPathCommand::quadratic({5, 0}, {10, 10}),
         R"({"quadratic":{"control":{"x":5,"y":0},"end":{"x":10,"y":10}}})"},
        {LayoutPathCommand::cubic({1, 2}, {3, 4}, {5, 6}),
         R"({"cubic":{"control1":{"x":1,"y":2},"control2":{"x":3,"y":4},"end":{"x":5,"y":6}}})"},
        {LayoutPathCommand::close(), R"({"close":{}})"},
    };
    for (const auto& [command, json] : cases) {
        SCOPED_TRACE(json);
        const JSONValue expected = JSONValue::parse(json);
        EXPECT_EQ(encodeJSON(command), expected);
        EXPECT_EQ(decodeJSON<LayoutPathCommand>(expected), command);
    }
}

TEST(LayoutGeometryJSON, PathCommandReadingFailures) {
    struct Case {
        const char* json;
        Kind kind;
        std::string description;  // empty: only the kind is checked
        std::string path;
    };
    const std::string caseCount(invalidCaseCountDescription);
    const Case cases[] = {
        {R"({"line":{"_0":{"x":1,"y":2}},"close":{}})", Kind::typeMismatch, caseCount, ""},
        {R"({})", Kind::typeMismatch, caseCount, ""},
        {R"({"arc":{}})", Kind::typeMismatch, caseCount, ""},
        {R"({"close":null})", Kind::valueNotFound, "", "close"},
        {R"({"close":[]})", Kind::typeMismatch, "", "close"},
        {R"({"cubic":{"control1":{"x":0,"y":0},"end":{"x":1,"y":1}}})", Kind::keyNotFound, "", "cubic"},
        {R"({"move":{"_0":{"x":"1","y":2}}})", Kind::typeMismatch, "", "move._0.x"},
        {R"([])", Kind::typeMismatch, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            decodeJSON<LayoutPathCommand>(JSONValue::parse(c.json));
            ADD_FAILURE() << "decoded";
        } catch (const JSONDecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            if (!c.description.empty()) {
                EXPECT_EQ(error.description(), c.description);
            }
            EXPECT_EQ(error.path(), c.path);
        }
    }
    // Keys that name no case are not counted.
    EXPECT_EQ(decodeJSON<LayoutPathCommand>(JSONValue::parse(R"({"close":{"extra":1},"note":"x"})")),
              LayoutPathCommand::close());
}

TEST(LayoutGeometryJSON, PathsWriteTheirFillRuleOnlyWhenPresent) {
    const LayoutPath empty{{}, true, false, std::nullopt};
    EXPECT_EQ(encodeJSON(empty), JSONValue::parse(R"({"commands":[],"fill":true,"stroke":false})"));
    EXPECT_EQ(decodeJSON<LayoutPath>(encodeJSON(empty)), empty);

    LayoutPath triangle{{LayoutPathCommand::move({0, 0}), LayoutPathCommand::line({4, 0}),
                         LayoutPathCommand::line({2, 3}), LayoutPathCommand::close()},
                        false,
                        true,
                        std::nullopt};
    triangle.fillRule = LayoutFillRule::evenodd;
    const JSONValue json = encodeJSON(triangle);
    EXPECT_EQ(json.at("fillRule"), "evenodd");
    EXPECT_EQ(decodeJSON<LayoutPath>(json), triangle);

    EXPECT_EQ(decodeJSON<LayoutPath>(JSONValue::parse(R"({"commands":[],"fill":false,"stroke":true,"fillRule":null})")),
              (LayoutPath{{}, false, true, std::nullopt}));
    EXPECT_THROW(decodeJSON<LayoutPath>(JSONValue::parse(R"({"commands":[],"fill":false})")), JSONDecodingError);
}

TEST(LayoutGeometryJSON, RawValuesMatchExactly) {
    EXPECT_EQ(Platform::fromString<LayoutShape>("roundedRectangle"), LayoutShape::roundedRectangle);
    EXPECT_EQ(Platform::fromString<LayoutShape>("rectangle"), LayoutShape::rectangle);
    EXPECT_EQ(Platform::fromString<LayoutShape>("rightArrow"), LayoutShape::rightArrow);
    EXPECT_EQ(Platform::fromString<LayoutShape>("roundRect"), std::nullopt);
    EXPECT_EQ(Platform::fromString<LayoutShape>("rect"), std::nullopt);
    EXPECT_EQ(Platform::fromString<LayoutFillRule>("evenodd"), LayoutFillRule::evenodd);
    EXPECT_EQ(Platform::fromString<LayoutFillRule>("evenOdd"), std::nullopt);
    EXPECT_EQ(Platform::toString(LayoutShape::line), "line");

    EXPECT_EQ(encodeJSON(LayoutShape::chevron), "chevron");
    try {
        decodeJSON<LayoutShape>(JSONValue("hexagon"));
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::dataCorrupted);
    }
}

TEST(LayoutGeometryJSON, RecordsRequireEveryKeyAndIgnoreUnknownOnes) {
    EXPECT_EQ(decodeJSON<LayoutTransform>(
                  JSONValue::parse(R"({"ty":6,"tx":5,"d":4,"c":3,"b":2,"a":1,"comment":"any order"})")),
              (LayoutTransform{1, 2, 3, 4, 5, 6}));
    try {
        decodeJSON<LayoutSize>(JSONValue::parse(R"({"width":1})"));
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::keyNotFound);
    }
    try {
        decodeJSON<LayoutSize>(JSONValue::parse(R"({"width":1,"height":null})"));
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::valueNotFound);
        EXPECT_EQ(error.path(), "height");
    }
}

TEST(LayoutGeometryJSON, NumbersReadBackAsTheSameDouble) {
    const LayoutPoint samples[] = {{0.1, -0.0}, {1e-300, 1.7976931348623157e308}, {6.123233995736766e-17, -3}};
    for (const auto& point : samples) {
        const LayoutPoint back = decodeJSON<LayoutPoint>(parseJSON(writeJSON(encodeJSON(point))));
        EXPECT_EQ(back, point);
        EXPECT_EQ(std::signbit(back.y), std::signbit(point.y));
    }
    // Integers read as doubles, as does an integer beyond 64 bits.
    EXPECT_EQ(decodeJSON<LayoutPoint>(parseJSON(R"({"x":18446744073709551616,"y":-3})")),
              (LayoutPoint{18446744073709551616.0, -3}));
}

TEST(LayoutGeometryJSON, NonFiniteNumbersCannotBeWritten) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY};
    for (const double value : values) {
        const LayoutPath path{{LayoutPathCommand::move({0, 0}), LayoutPathCommand::line({1, value})}, true, true, {}};
        try {
            encodeJSON(path);
            ADD_FAILURE() << "encoded " << value;
        } catch (const JSONEncodingError& error) {
            EXPECT_EQ(error.path(), "commands[1].line._0.y");
        }
    }
}

TEST(LayoutGeometryJSON, ParsingRefusesHostileAndMalformedText) {
    const std::string deep(100000, '[');
    const std::string inputs[] = {deep, R"({"x":1e400,"y":0})", "{\"x\":", "{\"x\":NaN}", "\"\xff\""};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        try {
            parseJSON(input);
            ADD_FAILURE() << "parsed";
        } catch (const JSONDecodingError& error) {
            EXPECT_EQ(error.kind(), Kind::dataCorrupted);
        }
    }
    // Nesting up to the bound is accepted.
    const std::string allowed = std::string(maxJSONNesting, '[') + std::string(maxJSONNesting, ']');
    EXPECT_NO_THROW(parseJSON(allowed));
    const std::string tooDeep = std::string(maxJSONNesting + 1, '[') + std::string(maxJSONNesting + 1, ']');
    EXPECT_THROW(parseJSON(tooDeep), JSONDecodingError);
}

}  // namespace
