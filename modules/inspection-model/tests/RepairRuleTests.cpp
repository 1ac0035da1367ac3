#include <gtest/gtest.h>

#include <Platform/JSON.hpp>

#include <PresentationModel/RepairRule.hpp>

namespace PresentationModel {
namespace {

using Platform::JSON::DecodingError;
using Themes::FontName;
using Themes::FontScript;
using Themes::LanguageTag;
using Themes::ThemeFontRole;

// The stored form of the saved bulk typography mappings, written by hand: one
// object per mapping name; "fonts" and "languages" alternate cell and value;
// "source" only when present.
constexpr const char* goldenPresets =
    R"({"Brand":{"fonts":[{"role":"heading","script":"western"},{"named":{"_0":"Meiryo UI"}},)"
    R"({"role":"body","script":"western"},{"theme":{"_0":{"minor":{}}}},)"
    R"({"role":"heading","script":"japanese"},{"theme":{"_0":{"major":{}}}}],)"
    R"("languages":[{"role":"body","script":"western"},"en-US",{"role":"other","script":"japanese"},"ja-JP"],)"
    R"("source":{"named":{"_0":"Arial"}}},)"
    R"("Plain":{"fonts":[{"role":"other","script":"other"},{"named":{"_0":"Yu Gothic"}}],"languages":[]}})";

// What the repair workflow keeps per mapping, reduced to what the test needs.
struct Cell {
    TypographyRole role;
    TypographyScript script;
    bool operator==(const Cell&) const = default;
};

struct Draft {
    std::vector<std::pair<Cell, FontDestination>> fonts;
    std::vector<std::pair<Cell, LanguageTag>> languages;
    std::optional<FontDestination> source;
    bool operator==(const Draft&) const = default;
};

using Presets = std::map<std::string, Draft>;

template <class Value>
std::vector<std::pair<Cell, Value>> decodeCells(const JSONValue& array) {
    if (!array.is_array() || array.size() % 2 != 0) throw DecodingError("bad cell array");
    std::vector<std::pair<Cell, Value>> pairs;
    for (std::size_t i = 0; i < array.size(); i += 2) {
        const Cell cell{decodeJSON<TypographyRole>(Platform::JSON::member(array[i], "role")),
                        decodeJSON<TypographyScript>(Platform::JSON::member(array[i], "script"))};
        if constexpr (std::is_same_v<Value, LanguageTag>) {
            pairs.emplace_back(cell, LanguageTag(Platform::JSON::decodeString(array[i + 1])));
        } else {
            pairs.emplace_back(cell, decodeJSON<Value>(array[i + 1]));
        }
    }
    return pairs;
}

template <class Value>
JSONValue encodeCells(const std::vector<std::pair<Cell, Value>>& pairs) {
    JSONValue array = JSONValue::array();
    for (const auto& [cell, value] : pairs) {
        array.push_back({{"role", encodeJSON(cell.role)}, {"script", encodeJSON(cell.script)}});
        if constexpr (std::is_same_v<Value, LanguageTag>) {
            array.push_back(value.rawValue);
        } else {
            array.push_back(encodeJSON(value));
        }
    }
    return array;
}

Presets decodePresets(const JSONValue& json) {
    Presets presets;
    for (const auto& [name, draft] : json.items()) {
        const JSONValue* source = Platform::JSON::optionalMember(draft, "source");
        presets[name] = {decodeCells<FontDestination>(Platform::JSON::member(draft, "fonts")),
                         decodeCells<LanguageTag>(Platform::JSON::member(draft, "languages")),
                         source ? std::optional(decodeJSON<FontDestination>(*source)) : std::nullopt};
    }
    return presets;
}

JSONValue encodePresets(const Presets& presets) {
    JSONValue json = JSONValue::object();
    for (const auto& [name, draft] : presets) {
        JSONValue& entry =
            json[name] = {{"fonts", encodeCells(draft.fonts)}, {"languages", encodeCells(draft.languages)}};
        if (draft.source) entry["source"] = encodeJSON(*draft.source);
    }
    return json;
}

TEST(TypographyPresets, StoredFormDecodesAndEncodesBack) {
    const Presets presets = decodePresets(Platform::JSON::parse(goldenPresets));
    const Draft& brand = presets.at("Brand");
    ASSERT_EQ(brand.fonts.size(), 3u);
    EXPECT_EQ(brand.fonts[0], std::pair(Cell{TypographyRole::heading, TypographyScript::western},
                                        FontDestination::named(FontName("Meiryo UI"))));
    EXPECT_EQ(brand.fonts[1], std::pair(Cell{TypographyRole::body, TypographyScript::western},
                                        FontDestination::theme(ThemeFontRole::minor)));
    EXPECT_EQ(brand.fonts[2], std::pair(Cell{TypographyRole::heading, TypographyScript::japanese},
                                        FontDestination::theme(ThemeFontRole::major)));
    EXPECT_EQ(brand.languages[1],
              std::pair(Cell{TypographyRole::other, TypographyScript::japanese}, LanguageTag("ja-JP")));
    EXPECT_EQ(brand.source, FontDestination::named(FontName("Arial")));
    EXPECT_EQ(presets.at("Plain").source, std::nullopt);

    const JSONValue encoded = encodePresets(presets);
    EXPECT_EQ(decodePresets(Platform::JSON::parse(encoded.dump())), presets);
    // Written with sorted keys and no spaces, the golden text is exactly what comes back.
    EXPECT_EQ(encoded.dump(), goldenPresets);
}

TEST(FontDestination, EncodedForm) {
    const struct {
        FontDestination destination;
        const char* json;
    } cases[] = {
        {FontDestination::theme(ThemeFontRole::minor), R"({"theme":{"_0":{"minor":{}}}})"},
        {FontDestination::theme(ThemeFontRole::major), R"({"theme":{"_0":{"major":{}}}})"},
        {FontDestination::named(FontName("Meiryo UI")), R"({"named":{"_0":"Meiryo UI"}})"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(encodeJSON(test.destination).dump(), test.json);
        EXPECT_EQ(decodeJSON<FontDestination>(Platform::JSON::parse(test.json)), test.destination);
    }
    // Keys that are no case are not counted.
    EXPECT_EQ(decodeJSON<FontDestination>(Platform::JSON::parse(R"({"named":{"_0":"Arial"},"note":1})")),
              FontDestination::named(FontName("Arial")));
}

TEST(FontDestination, RefusedForms) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"named":{"_0":"Arial"},"theme":{"_0":{"minor":{}}}})", "Invalid number of keys found, expected one."},
        {R"({})", "Invalid number of keys found, expected one."},
        {R"({"Named":{"_0":"Arial"}})", "Invalid number of keys found, expected one."},
        {R"({"named":{}})", nullptr},
        {R"({"theme":{"_0":{"body":{}}}})", "Invalid number of keys found, expected one."},
        {R"({"named":{"_0":5}})", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.json);
        try {
            decodeJSON<FontDestination>(Platform::JSON::parse(test.json));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            if (test.message) {
                EXPECT_STREQ(error.what(), test.message);
            }
        }
    }
    EXPECT_THROW(decodeJSON<TypographyRole>(Platform::JSON::parse(R"("Heading")")), DecodingError);
    EXPECT_THROW(decodeJSON<TypographyScript>(Platform::JSON::parse(R"(1)")), DecodingError);
}

TEST(RepairRule, EqualityOfCasesAndPayloads) {
    const auto replace = [](std::set<FontScript> slots) {
        return RepairRule{
            RepairRule::ReplaceFont{FontName("Arial"), FontDestination::theme(ThemeFontRole::minor), std::move(slots)}};
    };
    std::set<FontScript> eastAsianFirst;
    eastAsianFirst.insert(FontScript::eastAsian);
    eastAsianFirst.insert(FontScript::latin);
    EXPECT_EQ(replace({FontScript::latin, FontScript::eastAsian}), replace(eastAsianFirst));
    EXPECT_NE(replace({FontScript::latin}), replace({FontScript::latin, FontScript::eastAsian}));

    EXPECT_NE(FontDestination::named(FontName("Calibri")), FontDestination::theme(ThemeFontRole::minor));
    const auto bulk = [](std::optional<FontDestination> source) {
        return RepairRule{RepairRule::BulkFont{TypographyRole::body, TypographyScript::western, std::move(source),
                                               FontDestination::named(FontName("Calibri"))}};
    };
    EXPECT_NE(bulk(std::nullopt), bulk(FontDestination::named(FontName("Arial"))));
    EXPECT_NE((RepairRule{RepairRule::ReplaceLanguage{LanguageTag("en-US"), LanguageTag("en-GB")}}),
              (RepairRule{RepairRule::ReplaceLanguage{LanguageTag("en-GB"), LanguageTag("en-US")}}));

    EXPECT_NE((NormalizationSkip{NormalizationSkip::Reason::symbolSlot, FontName("Wingdings"), 2}),
              (NormalizationSkip{NormalizationSkip::Reason::symbolSlot, FontName("Wingdings"), 3}));
    EXPECT_NE((NormalizationSkip{NormalizationSkip::Reason::partHasNoTheme, std::nullopt, 1}),
              (NormalizationSkip{NormalizationSkip::Reason::partHasNoTheme, FontName(""), 1}));
}

TEST(RepairRule, EncodedForm) {
    const struct {
        RepairRule rule;
        const char* json;
    } cases[] = {
        {{RepairRule::BulkFont{TypographyRole::heading, TypographyScript::japanese, std::nullopt,
                               FontDestination::named(FontName("Meiryo"))}},
         R"({"bulkFont":{"role":"heading","script":"japanese","to":{"named":{"_0":"Meiryo"}}}})"},
        {{RepairRule::BulkFont{TypographyRole::body, TypographyScript::western,
                               FontDestination::theme(ThemeFontRole::minor),
                               FontDestination::named(FontName("Aptos"))}},
         R"({"bulkFont":{"role":"body","script":"western","source":{"theme":{"_0":{"minor":{}}}},)"
         R"("to":{"named":{"_0":"Aptos"}}}})"},
        {{RepairRule::BulkLanguage{TypographyRole::other, TypographyScript::other, LanguageTag("de-DE")}},
         R"({"bulkLanguage":{"role":"other","script":"other","to":"de-DE"}})"},
        {{RepairRule::ReplaceFont{FontName("Arial"),
                                  FontDestination::theme(ThemeFontRole::major),
                                  {FontScript::latin, FontScript::complexScript}}},
         R"({"replaceFont":{"from":"Arial","slots":[{"latin":{}},{"complexScript":{}}],"to":{"theme":{"_0":{"major":{}}}}}})"},
        {{RepairRule::ReplaceLanguage{LanguageTag("en-US"), LanguageTag("en-GB")}},
         R"({"replaceLanguage":{"from":"en-US","to":"en-GB"}})"},
        {{RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::treatAsBody}},
         R"({"normalizeFontsToTheme":{"ambiguous":"treatAsBody"}})"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(encodeJSON(test.rule).dump(), test.json);
        EXPECT_EQ(decodeJSON<RepairRule>(Platform::JSON::parse(test.json)), test.rule);
    }
    EXPECT_THROW(decodeJSON<RepairRule>(Platform::JSON::parse(R"({"replaceLanguage":{"from":"en-US"}})")),
                 DecodingError);
}

}  // namespace
}  // namespace PresentationModel
