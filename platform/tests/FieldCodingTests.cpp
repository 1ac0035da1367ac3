#include <Platform/FieldCoding.hpp>
#include <Platform/FieldHashing.hpp>
#include <Platform/FieldTable.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Sample {

using Platform::DefaultedField;
using Platform::Field;
using Platform::JSON::OrderedValue;

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
    double weight = 1;
    std::optional<std::string> label;
    bool operator==(const Point&) const = default;
};

struct Mark {
    struct Dot {
        Point at;
        bool operator==(const Dot&) const = default;
    };
    struct Cross {
        Point from;
        Point to;
        bool operator==(const Cross&) const = default;
    };
    std::variant<Dot, Cross, std::string> value;
    bool operator==(const Mark&) const = default;
};

/// A value that may be absent, held otherwise than in std::optional.
struct Note {
    std::vector<std::string> text;  // empty: no note
    bool operator==(const Note&) const = default;
};

/// A count stored as decimal text.
struct DecimalText {
    static OrderedValue encode(std::int64_t count) { return OrderedValue(std::to_string(count)); }
    template <class T>
    static T decode(const OrderedValue& json) {
        const std::string text = Platform::JSON::decodeString(json);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            throw Platform::JSON::DecodingError("expected decimal digits");
        }
        return std::stoll(text);
    }
};

struct Tally {
    std::int64_t count = 0;
    Note note;
    bool operator==(const Tally&) const = default;
};

constexpr auto recordFields(std::type_identity<Tally>) {
    return std::tuple{Platform::CodedField{"count", &Tally::count, DecimalText{}}, Field{"note", &Tally::note}};
}

constexpr auto recordFields(std::type_identity<Point>) {
    return std::tuple{Field{"x", &Point::x}, Field{"y", &Point::y}, DefaultedField{"weight", &Point::weight, 1.0},
                      Field{"label", &Point::label}};
}
constexpr auto caseFields(std::type_identity<Mark::Dot>) {
    return std::tuple{Field{"_0", &Mark::Dot::at}};
}
constexpr auto caseFields(std::type_identity<Mark::Cross>) {
    return std::tuple{Field{"from", &Mark::Cross::from}, Field{"to", &Mark::Cross::to}};
}
constexpr auto variantCases(std::type_identity<Mark>) {
    return std::array<std::string_view, 3>{"dot", "cross", "name"};
}

/// A dialect that keeps member order and names where an error arose.
struct Dialect {
    using Value = OrderedValue;
    static constexpr bool tracksPath = true;

    template <class T>
    static Value encode(const T& value);
    template <class T>
    static T decode(const Value& json);
    template <class F>
    static Value encodeWithin(std::string_view, F&& encode) {
        return encode();
    }
    static void checkRecord(const Value& json) {
        if (!json.is_object()) throw Platform::JSON::DecodingError("expected an object");
    }
    static const Value& requiredMember(const Value& object, std::string_view name) {
        return Platform::JSON::member(object, name);
    }
    static const Value* presentMember(const Value& object, std::string_view name) {
        return Platform::JSON::optionalMember(object, name);
    }
    static std::pair<std::string, const Value*> findCase(const Value& json, std::span<const std::string_view> names) {
        return Platform::JSON::decodeCase(json, names);
    }
};

using Coding = Platform::JSON::FieldCoding<Dialect>;

}  // namespace Sample

template <>
struct Platform::JSON::Presence<Sample::Note> {
    using Value = std::string;
    static const std::string* value(const Sample::Note& note) {
        return note.text.empty() ? nullptr : &note.text.front();
    }
    static Sample::Note holding(std::string text) { return Sample::Note{{std::move(text)}}; }
};

namespace Sample {

template <class T>
OrderedValue Dialect::encode(const T& value) {
    if constexpr (Platform::Record<T>) {
        return Coding::encodeRecord(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return Platform::JSON::encodeDouble<OrderedValue>(value);
    } else {
        return OrderedValue(value);
    }
}

template <class T>
T Dialect::decode(const OrderedValue& json) {
    if constexpr (Platform::Record<T>) {
        return Coding::decodeRecord<T>(json);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Platform::JSON::decodeInt(json);
    } else if constexpr (std::is_same_v<T, double>) {
        return Platform::JSON::decodeDouble(json);
    } else {
        return Platform::JSON::decodeString(json);
    }
}

}  // namespace Sample

namespace {

using Platform::JSON::DecodingError;
using Sample::Coding;
using Sample::Mark;
using Sample::Point;
using Sample::Tally;

TEST(FieldCoding, WritesFieldsInTableOrderAndReadsThemBack) {
    const std::vector<std::pair<Mark, std::string>> cases = {
        {Mark{Mark::Dot{Point{3, -4, 1, std::nullopt}}}, R"({"dot":{"_0":{"x":3,"y":-4,"weight":1.0}}})"},
        {Mark{Mark::Cross{Point{1, 2, 0.5, "a"}, Point{}}},
         R"({"cross":{"from":{"x":1,"y":2,"weight":0.5,"label":"a"},"to":{"x":0,"y":0,"weight":1.0}}})"},
        {Mark{std::string("star")}, R"({"name":{"_0":"star"}})"},
    };
    for (const auto& [mark, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Coding::encodeVariant(mark).dump(), text);
        EXPECT_EQ(Coding::decodeVariant<Mark>(Platform::JSON::parse<Platform::JSON::OrderedValue>(text)), mark);
    }
    // A missing or null defaulted field takes its default; other members are ignored.
    const auto point = Coding::decodeRecord<Point>(
        Platform::JSON::parse<Platform::JSON::OrderedValue>(R"({"y":2,"x":1,"weight":null,"other":[]})"));
    EXPECT_EQ(point, (Point{1, 2, 1, std::nullopt}));
}

TEST(FieldCoding, DecodingErrorsNameWhereTheyArose) {
    struct Case {
        const char* json;
        const char* message;
        DecodingError::Kind kind;
    };
    const Case cases[] = {
        {R"({"cross":{"from":{"x":1,"y":2},"to":{"x":"1","y":2}}})",
         "expected an integer, found string (at cross.to.x)", DecodingError::Kind::typeMismatch},
        {R"({"dot":{"_0":{"x":1}}})", R"(missing member "y" (at dot._0))", DecodingError::Kind::keyNotFound},
        {R"({"dot":{},"name":{}})", "Invalid number of keys found, expected one.", DecodingError::Kind::typeMismatch},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.json);
        try {
            Coding::decodeVariant<Mark>(Platform::JSON::parse<Platform::JSON::OrderedValue>(test.json));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_STREQ(error.what(), test.message);
            EXPECT_EQ(error.kind(), test.kind);
        }
    }
}

TEST(FieldCoding, CodedFieldsAndMembersOfOtherPresenceKeepTheirOwnShape) {
    const auto parse = [](const char* text) { return Platform::JSON::parse<Platform::JSON::OrderedValue>(text); };
    EXPECT_EQ(Coding::encodeRecord(Tally{7, {}}).dump(), R"({"count":"7"})");
    EXPECT_EQ(Coding::encodeRecord(Tally{7, {{"kept"}}}).dump(), R"({"count":"7","note":"kept"})");
    EXPECT_EQ(Coding::decodeRecord<Tally>(parse(R"({"count":"12","note":null})")), (Tally{12, {}}));
    EXPECT_EQ(Coding::decodeRecord<Tally>(parse(R"({"count":"12","note":"n"})")), (Tally{12, {{"n"}}}));
    try {
        Coding::decodeRecord<Tally>(parse(R"({"count":"-1"})"));
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_STREQ(error.what(), "expected decimal digits (at count)");
    }
}

TEST(FieldTable, EqualityAndHashingFollowTheFields) {
    const Point a{1, 2, 1, "a"};
    Point b = a;
    EXPECT_TRUE(Platform::sameFields(a, b, [](const auto& x, const auto& y) { return x == y; }));
    EXPECT_EQ(Platform::hashOfFields(a), Platform::hashOfFields(b));
    b.label.reset();
    EXPECT_FALSE(Platform::sameFields(a, b, [](const auto& x, const auto& y) { return x == y; }));
    EXPECT_NE(Platform::hashOfFields(a), Platform::hashOfFields(b));
}

}  // namespace
