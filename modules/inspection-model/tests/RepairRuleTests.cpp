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
