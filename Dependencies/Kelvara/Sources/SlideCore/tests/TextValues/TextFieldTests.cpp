// Text fields: evaluation with its fallbacks, slide numbers and JSON forms.
// Date texts are those of the installed ICU's CLDR data.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/TextField.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

const CanonicalText uuid = "{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}";

TextField field(CanonicalText type, CanonicalText id = uuid) {
    return TextField{.id = std::move(id), .type = std::move(type), .cachedText = "cached"};
}

// 1970-01-01T00:00:00Z in Japanese at offset zero.
const TextFieldContext epochInJapan{
    .slideNumber = 7, .date = 0, .localeIdentifier = "ja_JP", .timeZoneIdentifier = "UTC"};

// The message of the one diagnostic of a fallback, or the evaluated text.
std::string outcome(const TextFieldEvaluation& evaluation) {
    if (evaluation.diagnostics.empty()) return "text: " + evaluation.text.str();
    EXPECT_EQ(evaluation.diagnostics.size(), 1u);
    EXPECT_EQ(evaluation.text, "cached") << "a fallback shows the cached text";
    return evaluation.diagnostics.front().message.str();
}

TEST(TextFieldEvaluator, SlideNumbersAndIdentifiers) {
    struct Case {
        CanonicalText id;
        CanonicalText type;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {uuid, "slidenum", "text: 7"},
        {"B6F15528-21DE-4FAA-801E-634DDDAF4B2B", "slidenum", "text: 7"},
        {"{{b6f15528-21de-4faa-801e-634dddaf4b2b}}", "slidenum", "text: 7"},
        {"}{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}{", "slidenum", "text: 7"},
        {"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B} ", "slidenum", "不正なフィールドのキャッシュを使用します"},
        {"{B6F15528-21DE-4FAA-801E-634DDDAF4B2}", "slidenum", "不正なフィールドのキャッシュを使用します"},
        {"{B6F15528x21DE-4FAA-801E-634DDDAF4B2B}", "slidenum", "不正なフィールドのキャッシュを使用します"},
        {"{B6F15528-21DE-4FAA-801E-634DDDAF4B2G}", "datetime1", "不正なフィールドのキャッシュを使用します"},
        {"", "slidenum", "不正なフィールドのキャッシュを使用します"},
        {uuid, "", "不正なフィールドのキャッシュを使用します"},
        {uuid, "SlideNum", "未知のフィールド種別のキャッシュを使用します: SlideNum"},
        {uuid, "datetime14", "未知のフィールド種別のキャッシュを使用します: datetime14"},
        {uuid, "DateTime1", "未知のフィールド種別のキャッシュを使用します: DateTime1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.str() + " " + c.type.str());
        EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field(c.type, c.id), epochInJapan)), c.expected);
    }
    TextFieldContext negative = epochInJapan;
    negative.slideNumber = -3;
    EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field("slidenum"), negative)), "text: -3");
}

TEST(TextFieldEvaluator, DatesInJapaneseAtOffsetZero) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"datetime1", "01/01/1970"},
        {"datetime2", "木曜日, 1月 01, 1970"},
        {"datetime3", "01 1月 1970"},
        {"datetime4", "1月 01, 1970"},
        {"datetime5", "01-1月-70"},
        {"datetime6", "1月 70"},
        {"datetime7", "1月-70"},
        {"datetime8", "01/01/1970 12:00 午前"},
        {"datetime9", "01/01/1970 12:00:00 午前"},
        {"datetime10", "00:00"},
        {"datetime11", "00:00:00"},
        {"datetime12", "12:00 午前"},
        {"datetime13", "12:00:00 午前"},
        {"datetimeFigureOut", "01/01/1970"},
        {"datetime", "1970/01/01 0:00"},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field(type), epochInJapan)), std::string("text: ") + expected);
    }
    TextFieldContext tokyo = epochInJapan;
    tokyo.timeZoneIdentifier = "Asia/Tokyo";
    EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field("datetime11"), tokyo)), "text: 09:00:00");
    TextFieldContext english = epochInJapan;
    english.localeIdentifier = "en_US";
    EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field("datetime2"), english)), "text: Thursday, January 01, 1970");
}

TEST(TextFieldEvaluator, DatesThatCannotBeEvaluatedFallBack) {
    struct Case {
        const char* name;
        TextFieldContext context;
    };
    const auto with = [](auto change) {
        TextFieldContext context = epochInJapan;
        change(context);
        return context;
    };
    const std::vector<Case> cases = {
        {"empty locale", with([](auto& c) { c.localeIdentifier = ""; })},
        {"Japanese calendar", with([](auto& c) { c.localeIdentifier = "ja_JP@calendar=japanese"; })},
        {"Buddhist calendar by default", with([](auto& c) { c.localeIdentifier = "th_TH"; })},
        {"unknown time zone", with([](auto& c) { c.timeZoneIdentifier = "Mars/Olympus_Mons"; })},
        {"empty time zone", with([](auto& c) { c.timeZoneIdentifier = ""; })},
        {"infinite date", with([](auto& c) { c.date = std::numeric_limits<double>::infinity(); })},
        {"not-a-number date", with([](auto& c) { c.date = std::numeric_limits<double>::quiet_NaN(); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field("datetime1"), c.context)),
                  "日時・言語・暦・タイムゾーンを評価できません");
        EXPECT_EQ(outcome(TextFieldEvaluator::evaluate(field("slidenum"), c.context)), "text: 7")
            << "slide numbers need no date";
    }
}

TEST(TextFieldEvaluator, TheFallbackDiagnostic) {
    const TextFieldEvaluation evaluation = TextFieldEvaluator::evaluate(field("footer"), epochInJapan);
    const SlideDiagnostic expected{
        .code = DiagnosticCode("fieldNotEvaluated"),
        .feature = FeatureID("TXT-020"),
        .severity = DiagnosticSeverity::warning,
        .stage = DiagnosticStage::read,
        .action = DiagnosticAction::unresolved,
        .location = DiagnosticLocation{.part = "", .sourceElement = "fld", .slideID = {}, .elementID = {}},
        .count = 1,
        .message = "未知のフィールド種別のキャッシュを使用します: footer",
    };
    EXPECT_EQ(evaluation, (TextFieldEvaluation{"cached", {expected}}));
    EXPECT_EQ(Testing::roundTrip(evaluation), evaluation);
}

TEST(TextFieldEvaluator, SupportedTypes) {
    const std::set<std::string>& types = TextFieldEvaluator::supportedTypes();
    EXPECT_EQ(types.size(), 16u);
    for (int n = 0; n <= 20; ++n) {
        EXPECT_EQ(types.contains("datetime" + std::to_string(n)), n >= 1 && n <= 13) << n;
    }
    for (const char* type : {"slidenum", "datetime", "datetimeFigureOut"}) EXPECT_TRUE(types.contains(type)) << type;
}

TEST(TextField, JSONForms) {
    TextField withStyle = field("datetime3");
    withStyle.paragraphStyle = TextStyleLevel{.paragraph = {.alignment = TextAlignment::right}, .text = {}};
    EXPECT_EQ(Testing::roundTrip(withStyle), withStyle);
    EXPECT_EQ(
        encodeJSON(field("slidenum")),
        Testing::json(R"({"id":"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}","type":"slidenum","cachedText":"cached"})"));
    EXPECT_EQ(Testing::decodingFailure<TextField>(Testing::json(R"({"id":"x","type":"slidenum"})")),
              R"(missing member "cachedText")");

    EXPECT_EQ(Testing::roundTrip(epochInJapan), epochInJapan);
    EXPECT_EQ(encodeJSON(epochInJapan),
              Testing::json(R"({"slideNumber":7,"date":0,"localeIdentifier":"ja_JP","timeZoneIdentifier":"UTC"})"));
    EXPECT_EQ(Testing::decodingFailure<TextFieldContext>(
                  Testing::json(R"({"slideNumber":7,"date":0,"localeIdentifier":"ja_JP"})")),
              R"(missing member "timeZoneIdentifier")");
}

// The number slideNumber gives for the id, or the message of its SlideError.
std::string numbering(const CanonicalText& id, const std::vector<CanonicalText>& ids,
                      std::optional<std::int64_t> first) {
    std::vector<Slide> slides;
    for (const CanonicalText& slideID : ids) slides.push_back(Slide{.id = slideID});
    Presentation presentation(Size::widescreen, std::move(slides), Metadata{});
    presentation.firstSlideNumber = first;
    try {
        return std::to_string(presentation.slideNumber(id));
    } catch (const SlideError& error) {
        EXPECT_EQ(error.kind(), SlideError::Kind::invalidModel);
        return error.detail();
    }
}

TEST(SlideNumbering, PositionCountedFromTheFirstSlideNumber) {
    const std::vector<CanonicalText> ids = {"256", "257", "258", "257"};
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(numbering("258", ids, std::nullopt), "3");
    EXPECT_EQ(numbering("258", ids, 10), "12");
    EXPECT_EQ(numbering("256", ids, -5), "-5");
    EXPECT_EQ(numbering("257", ids, std::nullopt), "番号対象のスライドIDが不在または重複しています");
    EXPECT_EQ(numbering("999", ids, std::nullopt), "番号対象のスライドIDが不在または重複しています");
    EXPECT_EQ(numbering("256", ids, largest), std::to_string(largest));
    EXPECT_EQ(numbering("258", ids, largest), "スライド番号の範囲外");
}

}  // namespace
}  // namespace SlideCore
