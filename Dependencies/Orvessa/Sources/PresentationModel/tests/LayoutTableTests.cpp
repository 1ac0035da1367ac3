#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "NonFinite.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using Kind = JSONDecodingError::Kind;

using NonFinite::infinity;
using NonFinite::nan;

TEST(LayoutImageCrop, IsValidBoundaries) {
    struct Case {
        LayoutImageCrop crop;
        bool valid;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, true},         {{0, 0.5, 0, 0.5}, false},  // nothing of the width left
        {{0, 0.4, 0, 0.5}, true},     {{0.5, 0, 0.5, 0}, false},  // nothing of the height left
        {{100, 0, -100, 0}, true},    {{100.5, 0, -100, 0}, false},  {{0, -100.5, 0, 0}, false},
        {{0, -0.25, 0, 0}, true},   // empty space to the left of the picture
        {{0, 1, 0, -1e-6}, false},  // exactly a millionth of the width left
        {{0, 1, 0, -2e-6}, true},     {{1, 0, -1e-6, 0}, false},     {{nan, 0, 0, 0}, false},
        {{0, 0, 0, infinity}, false}, {{0, -infinity, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<double>{c.crop.top, c.crop.left, c.crop.bottom, c.crop.right}));
        EXPECT_EQ(c.crop.isValid(), c.valid);
    }
}

TEST(LayoutTable, PlacementExamples) {
    const auto table = [](LayoutTransform origin, double width, double rotation, bool flipH, bool flipV) {
        return LayoutTable{"t", width, {}, origin, rotation, flipH, flipV};
    };
    const auto identity = LayoutTransform::identity;
    EXPECT_EQ(table(identity, 300, 0, false, false).placement(100), identity);
    EXPECT_EQ(table(identity, 300, 0, false, true).placement(100), (LayoutTransform{1, 0, 0, -1, 0, 100}));
    EXPECT_EQ(table(identity, 300, 0, true, false).placement(100), (LayoutTransform{-1, 0, 0, 1, 300, 0}));
    EXPECT_EQ(table(LayoutTransform::scale(2, 2), 100, 0, true, false).placement(50),
              (LayoutTransform{-2, 0, 0, 2, 200, 0}));

    const auto expectNear = [](LayoutTransform actual, LayoutTransform expected) {
        for (const auto& [got, want] : {std::pair{actual.a, expected.a},
                                        {actual.b, expected.b},
                                        {actual.c, expected.c},
                                        {actual.d, expected.d},
                                        {actual.tx, expected.tx},
                                        {actual.ty, expected.ty}}) {
            EXPECT_NEAR(got, want, 1e-9);
        }
    };
    expectNear(table(identity, 300, 180, false, false).placement(100), {-1, 0, 0, -1, 300, 100});
    const LayoutTransform turned = table(LayoutTransform::translation(50, 20), 200, 90, false, false).placement(100);
    expectNear(turned, {0, 1, -1, 0, 200, -30});
    const LayoutPoint centre = turned.apply(100, 50);
    EXPECT_NEAR(centre.x, 150, 1e-9);
    EXPECT_NEAR(centre.y, 70, 1e-9);

    // Unturned and unflipped, the height changes nothing.
    const LayoutTransform origin{1.5, 0.25, -0.5, 2, 37, -12};
    for (const double height : {0.0, 10.0, 1234.5})
        EXPECT_EQ(table(origin, 80, 0, false, false).placement(height), origin);
}

TEST(LayoutTableJSON, TablesAndCellsRoundTrip) {
    const LayoutTable table{
        "graphicFrame 4", 480, {20, 35.5, 20}, LayoutTransform::translation(40, 90), -12, true, false};
    const JSONValue json = encodeJSON(table);
    EXPECT_EQ(json["originTransform"], JSONValue::parse(R"({"a":1.0,"b":0.0,"c":0.0,"d":1.0,"tx":40.0,"ty":90.0})"));
    EXPECT_EQ(decodeJSON<LayoutTable>(json), table);

    const LayoutTableCell cell{"graphicFrame 4", 1, 2, 160};
    EXPECT_EQ(encodeJSON(cell),
              JSONValue::parse(R"({"tableID":"graphicFrame 4","row":1,"rowSpan":2,"columnOffset":160.0})"));
    EXPECT_EQ(decodeJSON<LayoutTableCell>(encodeJSON(cell)), cell);
    EXPECT_EQ(decodeJSON<LayoutImageCrop>(JSONValue::parse(R"({"top":0,"left":-0.25,"bottom":0.1,"right":0})")),
              (LayoutImageCrop{0, -0.25, 0.1, 0}));
}

TEST(LayoutTableJSON, CellIntegersMustBeSixtyFourBitIntegers) {
    struct Case {
        const char* row;
        std::optional<std::int64_t> value;
        Kind kind = Kind::dataCorrupted;
    };
    const Case cases[] = {
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.5", std::nullopt},
        {"1e2", std::nullopt},
        {"\"1\"", std::nullopt, Kind::typeMismatch},
        {"true", std::nullopt, Kind::typeMismatch},
        {"null", std::nullopt, Kind::valueNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const JSONValue json =
            parseJSON(std::string(R"({"tableID":"t","rowSpan":1,"columnOffset":0,"row":)") + c.row + "}");
        if (c.value) {
            EXPECT_EQ(decodeJSON<LayoutTableCell>(json).row, *c.value);
            continue;
        }
        try {
            decodeJSON<LayoutTableCell>(json);
            ADD_FAILURE() << "decoded";
        } catch (const JSONDecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.path(), "row");
        }
    }
    try {
        decodeJSON<LayoutTableCell>(JSONValue::parse(R"({"tableID":"t","row":0,"rowSpan":1})"));
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::keyNotFound);
    }
}

}  // namespace
