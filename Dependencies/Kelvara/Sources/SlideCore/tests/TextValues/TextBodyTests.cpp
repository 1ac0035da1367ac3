// Runs, paragraphs and text bodies: bodies from plain text, plain text back,
// equality and JSON forms.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/TextBody.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::invalidCaseCount;
using Testing::json;
using Testing::roundTrip;

std::vector<std::string> lines(const TextBody& body) {
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : body.paragraphs) {
        EXPECT_EQ(paragraph.runs.size(), 1u);
        texts.push_back(paragraph.plainText());
    }
    return texts;
}

TEST(TextBody, PlainTextSplitsAtLineFeedsOnlyAndRoundTrips) {
    struct Case {
        std::string text;
        std::vector<std::string> paragraphs;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"one line", {"one line"}},
        {"\n", {"", ""}},
        {"a\r\nb\n", {"a\r", "b", ""}},
        {"\n\nx", {"", "", "x"}},
        {"carriage\rreturn", {"carriage\rreturn"}},
        {"next line\u0085and\u2028separators", {"next line\u0085and\u2028separators"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBody body = TextBody::fromPlainText(c.text);
        EXPECT_EQ(lines(body), c.paragraphs);
        EXPECT_EQ(body.plainText(), c.text);
    }
}

TEST(TextBody, BodyFromPlainTextCarriesStyleAlignmentAndBoxProperties) {
    const TextStyle bold{.bold = true};
    const TextBody body =
        TextBody::fromPlainText("a\nb", bold, TextAlignment::center, Insets::all(3.6), VerticalAlignment::bottom);
    const Paragraph expectedFirst{
        .runs = {TextRun{.text = "a", .style = bold}},
        .style = ParagraphStyle{.alignment = TextAlignment::center},
        .defaultTextStyle = {},
        .endTextStyle = {},
    };
    EXPECT_EQ(body.paragraphs.front(), expectedFirst);
    EXPECT_EQ(body.insets, Insets::all(3.6));
    EXPECT_EQ(body.verticalAlignment, VerticalAlignment::bottom);
    EXPECT_EQ(body.wrap, std::nullopt);
    EXPECT_EQ(body.listStyle, std::nullopt);
    EXPECT_EQ(TextBody::fromPlainText("x").paragraphs.front().style, ParagraphStyle{});
}

TEST(TextBody, PlainTextOfRunsAndEmptyBodies) {
    const Paragraph twoRuns{.runs = {TextRun{.text = "Hello, "}, TextRun{.text = "world"}}};
    EXPECT_EQ(twoRuns.plainText(), "Hello, world");
    EXPECT_EQ(Paragraph{}.plainText(), "");

    const TextBody noParagraphs{};
    const TextBody oneEmptyParagraph{.paragraphs = {Paragraph{}}};
    EXPECT_EQ(noParagraphs.plainText(), "");
    EXPECT_EQ(oneEmptyParagraph.plainText(), "");
    EXPECT_NE(noParagraphs, oneEmptyParagraph);
    EXPECT_EQ(TextBody({.paragraphs = {twoRuns, Paragraph::withText("!")}}).plainText(), "Hello, world\n!");
}

TEST(TextBody, EveryTypeRoundTrips) {
    const TextField date{.id = "{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}", .type = "datetime1", .cachedText = "1/1/2026"};
    const TextBody body{
        .paragraphs =
            {
                Paragraph{
                    .runs =
                        {
                            TextRun{
                                .text = "", .style = {.italic = true}, .link = Link::external("https://example.com")},
                            TextRun{.text = "see slide 3", .link = Link::slide("ppt/slides/slide3.xml")},
                            TextRun{.text = "1/1/2026", .field = date},
                        },
                    .style = {.level = 1},
                    .defaultTextStyle = {.language = CanonicalText("ja-JP")},
                    .endTextStyle = {.font = {.size = 12}},
                },
                Paragraph{},
            },
        .insets = Insets{.top = 3.6, .left = 7.2, .bottom = 3.6, .right = 7.2},
        .verticalAlignment = VerticalAlignment::center,
        .wrap = false,
        .listStyle = TextListStyle{.levels = {{0, TextStyleLevel{}}}},
    };
    EXPECT_EQ(roundTrip(body), body);
    EXPECT_EQ(encodeJSON(TextBody{}), json(R"({"paragraphs":[]})"));
    EXPECT_EQ(encodeJSON(Link::slide("ppt/slides/slide2.xml")), json(R"({"slide":{"_0":"ppt/slides/slide2.xml"}})"));
    EXPECT_EQ(encodeJSON(Insets::zero), json(R"({"top":0,"left":0,"bottom":0,"right":0})"));
    EXPECT_EQ(encodeJSON(TextRun{.text = "x"}), json(R"({"text":"x","style":{"font":{"supplementalFamilies":{}}}})"));
    EXPECT_NE(Link::external("x"), Link::slide("x"));
}

TEST(TextBody, DecodingErrors) {
    EXPECT_EQ(fromString<VerticalAlignment>("b"), VerticalAlignment::bottom);
    EXPECT_EQ(fromString<VerticalAlignment>("B"), std::nullopt);

    EXPECT_EQ(decodingFailure<Link>(json(R"({"external":{"_0":"a"},"slide":{"_0":"b"}})")), invalidCaseCount);
    EXPECT_EQ(decodingFailure<Link>(json(R"({"url":{"_0":"a"}})")), invalidCaseCount);
    EXPECT_EQ(decodeJSON<Link>(json(R"({"slide":{"_0":"b"},"note":1})")), Link::slide("b"));
    EXPECT_EQ(decodingFailure<Link>(json(R"({"slide":{"_0":3}})")), "expected a string, found number");

    const std::string emptyStyle = R"({"font":{"supplementalFamilies":{}}})";
    EXPECT_EQ(decodingFailure<TextRun>(json(R"({"text":"a"})")), R"(missing member "style")");
    EXPECT_EQ(decodingFailure<TextRun>(json(R"({"text":"a","style":)" + emptyStyle + R"(,"link":null,"field":null})")),
              "decoded");
    EXPECT_EQ(decodingFailure<Paragraph>(json(R"({"runs":[],"style":{},"defaultTextStyle":)" + emptyStyle + R"(})")),
              R"(missing member "endTextStyle")");
    EXPECT_EQ(decodingFailure<TextBody>(json(R"({"wrap":true})")), R"(missing member "paragraphs")");
    EXPECT_EQ(decodingFailure<TextBody>(json(R"({"paragraphs":[],"verticalAlignment":"middle"})")),
              R"("middle" is not one of the raw values)");
    EXPECT_EQ(decodingFailure<Insets>(json(R"({"top":0,"left":0,"bottom":0})")), R"(missing member "right")");
}

}  // namespace
}  // namespace SlideCore
