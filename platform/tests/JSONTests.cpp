#include <Platform/JSON.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace {

using namespace Platform::JSON;

const std::array<std::string_view, 3> caseNames{"solid", "gradient", "none"};

TEST(JSON, DecodeCase) {
    const Value object = parse(R"({"gradient":{"_0":1},"ignored":2})");
    const auto [name, payload] = decodeCase(object, caseNames);
    EXPECT_EQ(name, "gradient");
    EXPECT_EQ(decodeInt(member(*payload, "_0")), 1);
    EXPECT_EQ(decodeCase(encodeCase("none"), caseNames).first, "none");

    for (const char* text : {"{}", R"({"solid":{},"none":{}})", R"({"other":{}})"}) {
        try {
            decodeCase(parse(text), caseNames);
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.what(), invalidCaseCountMessage) << text;
        }
    }
    EXPECT_THROW(decodeCase(parse("[]"), caseNames), DecodingError);
}

TEST(JSON, Members) {
    const Value object = parse(R"({"present":3,"null":null})");
    EXPECT_EQ(decodeInt(member(object, "present")), 3);
    EXPECT_EQ(optionalMember(object, "null"), nullptr);
    EXPECT_EQ(optionalMember(object, "missing"), nullptr);
    ASSERT_NE(optionalMember(object, "present"), nullptr);
    try {
        member(object, "missing");
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_NE(std::string(error.what()).find("\"missing\""), std::string::npos) << error.what();
    }
    EXPECT_THROW(member(parse("[1]"), "present"), DecodingError);
    EXPECT_THROW(parse("{\"a\":"), DecodingError);
}

// Found by fuzzing: a number too large for a double escaped as the JSON library's own error.
TEST(JSON, MalformedTextIsADecodingError) {
    for (const char* text : {"{\"a\":", "2e308", "[-1e400]", "{\"size\":183333333333333333333331e308}", "\"\xff\""}) {
        EXPECT_THROW(parse(text), DecodingError) << text;
    }
}

TEST(JSON, NumbersAreStrict) {
    struct Case {
        const char* text;
        bool isInt;
        bool isUInt8;
    };
    const Case cases[] = {
        {"0", true, true},
        {"255", true, true},
        {"256", true, false},
        {"-1", true, false},
        {"3.0", false, false},
        {"1e2", false, false},
        {"\"7\"", false, false},
        {"true", false, false},
        {"9223372036854775807", true, false},
        {"9223372036854775808", false, false},
    };
    for (const auto& c : cases) {
        const Value value = parse(c.text);
        if (c.isInt) {
            EXPECT_NO_THROW(decodeInt(value)) << c.text;
        } else {
            EXPECT_THROW(decodeInt(value), DecodingError) << c.text;
        }
        if (c.isUInt8) {
            EXPECT_NO_THROW(decodeUInt8(value)) << c.text;
        } else {
            EXPECT_THROW(decodeUInt8(value), DecodingError) << c.text;
        }
    }
    EXPECT_EQ(decodeUInt8(parse("200")), 200);
    EXPECT_DOUBLE_EQ(decodeDouble(parse("2")), 2.0);
    EXPECT_THROW(decodeDouble(parse("null")), DecodingError);
    EXPECT_THROW(decodeString(parse("1")), DecodingError);
    EXPECT_THROW(decodeBool(parse("0")), DecodingError);
}

TEST(JSON, EncodeDoubleRefusesNonFinite) {
    EXPECT_EQ(encodeDouble(1.5).dump(), "1.5");
    EXPECT_THROW(encodeDouble(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(encodeDouble(std::nan("")), std::invalid_argument);
}

TEST(JSON, Pairs) {
    const std::map<int, std::string> map{{2, "two"}, {1, "one"}};
    const auto encodeKey = [](int key) { return Value(key); };
    const auto encodeValue = [](const std::string& value) { return Value(value); };
    const Value encoded = encodePairs(map, encodeKey, encodeValue);
    EXPECT_EQ(encoded.dump(), R"([1,"one",2,"two"])");
    const auto decodeKey = [](const Value& value) { return static_cast<int>(decodeInt(value)); };
    const auto decoded = decodePairs<std::map<int, std::string>>(encoded, decodeKey, decodeString<Value>);
    EXPECT_EQ(decoded, map);
    EXPECT_THROW((decodePairs<std::map<int, std::string>>(parse(R"([1,"one",2])"), decodeKey, decodeString<Value>)),
                 DecodingError);
    EXPECT_THROW((decodePairs<std::map<int, std::string>>(parse("{}"), decodeKey, decodeString<Value>)), DecodingError);
}

TEST(JSON, OrderedValuesKeepTheirKeyOrderThroughTheHelpers) {
    const auto object = parse<OrderedValue>(R"({"b":1,"a":{"z":2,"y":null}})");
    EXPECT_EQ(decodeInt(member(object, "b")), 1);
    EXPECT_EQ(optionalMember(member(object, "a"), "y"), nullptr);
    EXPECT_EQ(object.dump(), R"({"b":1,"a":{"z":2,"y":null}})");

    OrderedValue payload = OrderedValue::object();
    payload["z"] = encodeDouble<OrderedValue>(0.5);
    payload["a"] = true;
    const OrderedValue encoded = encodeCase("solid", payload);
    EXPECT_EQ(encoded.dump(), R"({"solid":{"z":0.5,"a":true}})");
    const auto [name, found] = decodeCase(encoded, caseNames);
    EXPECT_EQ(name, "solid");
    EXPECT_TRUE(decodeBool(member(*found, "a")));
    // The sorted type sorts the same payload.
    EXPECT_EQ(encodeCase("solid", Value(payload)).dump(), R"({"solid":{"a":true,"z":0.5}})");
}

}  // namespace
