#include <Themes/SchemeFileCodec.hpp>

#include <OOXMLCore/ZipArchive.hpp>
#include <Platform/Files.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <OOXMLTestSupport/CorpusDecks.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ThemePartReader.hpp"
#include "ThemeSamples.hpp"

namespace {

using namespace Themes;
using PresentationModel::PresentationThemeError;
using ThemeSamples::fixture;
using ThemeSamples::hex;
namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string text(const std::vector<std::uint8_t>& data) {
    return {data.begin(), data.end()};
}

ThemeFontSet sampleMajor() {
    ThemeFontSet set;
    set.latin = FontName("Calibri Light");
    set.eastAsian = FontName("游ゴシック");
    set.supplemental = {{ScriptTag("Jpan"), FontName("メイリオ")},
                        {ScriptTag("Hang"), FontName("맑은 고딕")},
                        {ScriptTag("Arab"), FontName("Times New Roman")}};
    return set;
}

ThemeFontSet sampleMinor() {
    ThemeFontSet set;
    set.latin = FontName("Calibri");
    set.complexScript = FontName("O'Brien <Sans> \"X\"");
    return set;
}

ThemeColorScheme sampleColors() {
    return ThemeSamples::colorScheme("c", "Blue & Co",
                                     ThemeColor::system(SystemThemeColor("windowText"), hex("000000")),
                                     ThemeColor::system(SystemThemeColor("window")));
}

/// A color file whose slots hold the given element texts, in the given order.
std::string colorFile(const std::vector<std::pair<std::string, std::string>>& slots,
                      std::string_view root = "a:clrScheme", bool closed = true) {
    std::string xml = "<?xml version=\"1.0\"?>\n<" + std::string(root) +
                      " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"N\">\n";
    for (const auto& [element, inner] : slots) xml += "<a:" + element + ">" + inner + "</a:" + element + ">\n";
    if (closed) xml += "</" + std::string(root) + ">\n";
    return xml;
}

/// All twelve slots in black, with some replaced or removed (empty text);
/// other element names are added after them.
std::vector<std::pair<std::string, std::string>> slotsWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::pair<std::string, std::string>> slots;
    for (const auto& [element, slot] : ClrSchemeCollector::canonicalOrder()) {
        std::string inner = "<a:srgbClr val=\"000000\"/>";
        if (auto change = changes.find(std::string(element)); change != changes.end()) inner = change->second;
        if (!inner.empty()) slots.emplace_back(std::string(element), inner);
    }
    for (const auto& [element, inner] : changes) {
        if (!ClrSchemeCollector::slotForElement(element)) slots.emplace_back(element, inner);
    }
    return slots;
}

TEST(SchemeFileCodec, WritesTheFontSchemeTemplate) {
    const auto data = SchemeFileCodec::serializeFontScheme("A & B", sampleMajor(), sampleMinor());
    EXPECT_EQ(text(data), text(Platform::readFile(fixture("FontScheme.xml"))));

    const auto back = SchemeFileCodec::parseFontScheme(data, "A & B.xml");
    EXPECT_EQ(back.name, "A & B");
    EXPECT_EQ(back.major, sampleMajor());  // the empty complex-script face reads as absent
    EXPECT_EQ(back.minor, sampleMinor());
    EXPECT_EQ(SchemeFileCodec::fontSchemeElement("A & B", sampleMajor(), sampleMinor()),
              text(data).substr(text(data).find('\n') + 1));
}

TEST(SchemeFileCodec, WritesTheColorSchemeTemplate) {
    const auto data = SchemeFileCodec::serializeColorScheme(sampleColors());
    EXPECT_EQ(text(data), text(Platform::readFile(fixture("ColorScheme.xml"))));

    const auto back = SchemeFileCodec::parseColorScheme(data, "Blue.xml");
    EXPECT_EQ(back.name, "Blue & Co");
    EXPECT_EQ(back.colors, sampleColors().colors());
}

TEST(SchemeFileCodec, WritesScriptTagsInCodePointOrder) {
    ThemeFontSet set;
    for (const char* tag : {"\u00C4rab", "jpan", "Zyyy", "Jpan"})
        set.supplemental.emplace(ScriptTag(tag), FontName("F"));
    const std::string element = SchemeFileCodec::fontSchemeElement("N", set, {});
    std::vector<std::string> written;
    for (auto at = element.find("script=\""); at != std::string::npos; at = element.find("script=\"", at + 1)) {
        const auto start = at + 8;
        written.push_back(element.substr(start, element.find('"', start) - start));
    }
    EXPECT_EQ(written, (std::vector<std::string>{"Jpan", "Zyyy", "jpan", "\u00C4rab"}));
}

TEST(SchemeFileCodec, KeepsTabsAndLineBreaksInNames) {
    ThemeFontSet set;
    set.latin = FontName("A\tB");
    const auto data = SchemeFileCodec::serializeFontScheme("one\ntwo\r", set, {});
    EXPECT_NE(text(data).find("name=\"one&#10;two&#13;\""), std::string::npos);
    const auto back = SchemeFileCodec::parseFontScheme(data, "x.xml");
    EXPECT_EQ(back.name, "one\ntwo\r");
    EXPECT_EQ(back.major.latin, FontName("A\tB"));
}

TEST(SchemeFileCodec, RefusesTextsXMLCannotHold) {
    struct Case {
        std::function<void()> write;
        std::string detail;
    };
    auto withLatin = [](std::string face) {
        ThemeFontSet set;
        set.latin = FontName(std::move(face));
        return set;
    };
    ThemeFontSet badTag;
    badTag.supplemental.emplace(ScriptTag("Jp\x01n"), FontName("メイリオ"));
    ThemeFontSet badSupplemental;
    badSupplemental.supplemental.emplace(ScriptTag("Jpan"), FontName("\xEF\xBF\xBE"));  // U+FFFE
    auto badSystem = sampleColors();
    badSystem[ThemeColorSlot::light1] =
        ThemeColor::system(SystemThemeColor("win\x1B"
                                            "dow"));
    auto badName = sampleColors();
    badName.setName("Blue\x0B");

    const std::vector<Case> cases = {
        {[] { SchemeFileCodec::serializeFontScheme("A\x01", {}, {}); }, "the scheme name"},
        {[] { SchemeFileCodec::fontSchemeElement("bad \xC3", {}, {}); }, "the scheme name"},  // broken UTF-8
        {[&] { SchemeFileCodec::serializeFontScheme("A", withLatin("Cal\x02"), {}); }, "the major Latin typeface"},
        {[&] { SchemeFileCodec::serializeFontScheme("A", {}, withLatin("\x1F")); }, "the minor Latin typeface"},
        {[&] { SchemeFileCodec::serializeFontScheme("A", badTag, {}); }, "the major script tag"},
        {[&] { SchemeFileCodec::serializeFontScheme("A", {}, badSupplemental); }, "the minor typeface for a script"},
        {[&] { SchemeFileCodec::serializeColorScheme(badSystem); }, "the system color of light1"},
        {[&] { SchemeFileCodec::colorSchemeElement(badName); }, "the scheme name"},
    };
    for (const auto& [write, field] : cases) {
        try {
            write();
            ADD_FAILURE() << field << ": written";
        } catch (const PresentationThemeError& error) {
            EXPECT_EQ(error,
                      PresentationThemeError::validationFailed(field + " holds a character that XML does not allow"));
        }
    }
}

TEST(SchemeFileCodec, ColorFileErrors) {
    struct Case {
        std::string what;
        std::string xml;
        PresentationThemeError expected;
    };
    const std::string part = "Bad.xml";
    const std::vector<Case> cases = {
        {"font scheme root", colorFile(slotsWith({}), "a:fontScheme"),
         PresentationThemeError::invalidTheme(part, "clrScheme root not found")},
        {"root inside another element", "<wrap>" + colorFile(slotsWith({})).substr(22) + "</wrap>",
         PresentationThemeError::invalidTheme(part, "clrScheme root not found")},
        {"two slots missing", colorFile(slotsWith({{"hlink", ""}, {"folHlink", ""}})),
         PresentationThemeError::invalidTheme(part, "missing color slot(s): hyperlink, followedHyperlink")},
        {"scrgbClr counts as missing", colorFile(slotsWith({{"dk2", R"(<a:scrgbClr r="0" g="0" b="0"/>)"}})),
         PresentationThemeError::invalidTheme(part, "missing color slot(s): dark2")},
        {"first failure wins",
         colorFile(
             slotsWith({{"accent1", R"(<a:srgbClr val="12345"/>)"}, {"accent2", R"(<a:sysClr lastClr="000000"/>)"}})),
         PresentationThemeError::invalidTheme(part, R"(srgbClr with invalid val "12345" in accent1)")},
        {"srgbClr without val", colorFile(slotsWith({{"folHlink", "<a:srgbClr/>"}})),
         PresentationThemeError::invalidTheme(part, R"(srgbClr with invalid val "" in followedHyperlink)")},
        {"sysClr with empty val", colorFile(slotsWith({{"lt1", R"(<a:sysClr val=""/>)"}})),
         PresentationThemeError::invalidTheme(part, "sysClr without val in light1")},
        {"failure before missing slots", colorFile(slotsWith({{"dk1", "<a:srgbClr val=\"#GG0000\"/>"}, {"lt1", ""}})),
         PresentationThemeError::invalidTheme(part, R"(srgbClr with invalid val "#GG0000" in dark1)")},
    };
    for (const auto& [what, xml, expected] : cases) {
        try {
            SchemeFileCodec::parseColorScheme(bytes(xml), part);
            ADD_FAILURE() << what << ": read";
        } catch (const PresentationThemeError& error) {
            EXPECT_EQ(error, expected) << what << ": " << error.what();
        }
    }
}

TEST(SchemeFileCodec, BrokenXMLIsMalformedEvenAfterEverySlotWasRead) {
    const std::vector<std::string> broken = {
        colorFile(slotsWith({}), "a:clrScheme", false),
        "<!DOCTYPE a [<!ENTITY x \"y\">]>" + colorFile(slotsWith({})).substr(22),
        "",
    };
    for (const auto& xml : broken) {
        try {
            SchemeFileCodec::parseColorScheme(bytes(xml), "Cut.xml");
            ADD_FAILURE() << xml << ": read";
        } catch (const PresentationThemeError& error) {
            EXPECT_EQ(error.kind(), PresentationThemeError::Kind::malformedXML) << error.what();
            EXPECT_EQ(error.part(), "Cut.xml");
            EXPECT_FALSE(error.detail().empty());
        }
    }
    EXPECT_THROW(SchemeFileCodec::parseFontScheme(bytes("<a:fontScheme><a:majorFont>"), "f.xml"),
                 PresentationThemeError);
}

TEST(SchemeFileCodec, ColorFileReadingIsLenient) {
    const auto black = ThemeColor::rgb(hex("000000"));
    struct Case {
        std::string what;
        std::string xml;
        ThemeColorSlot slot;
        ThemeColor expected;
    };
    const auto windowText = SystemThemeColor("windowText");
    const std::vector<Case> cases = {
        {"other prefix", colorFile(slotsWith({}), "x:clrScheme"), ThemeColorSlot::dark1, black},
        {"no prefix", colorFile(slotsWith({}), "clrScheme"), ThemeColorSlot::dark1, black},
        {"sysClr with lastClr", colorFile(slotsWith({{"dk1", R"(<a:sysClr val="windowText" lastClr="1F1F1F"/>)"}})),
         ThemeColorSlot::dark1, ThemeColor::system(windowText, hex("1F1F1F"))},
        {"sysClr without lastClr", colorFile(slotsWith({{"dk1", R"(<a:sysClr val="windowText"/>)"}})),
         ThemeColorSlot::dark1, ThemeColor::system(windowText)},
        {"unreadable lastClr is dropped",
         colorFile(slotsWith({{"dk1", R"(<a:sysClr val="windowText" lastClr="XYZ"/>)"}})), ThemeColorSlot::dark1,
         ThemeColor::system(windowText)},
        {"first color of a slot wins",
         colorFile(slotsWith({{"accent2", R"(<a:sysClr val="windowText"/><a:srgbClr val="nope"/>)"}})),
         ThemeColorSlot::accent2, ThemeColor::system(windowText)},
        {"hex forms of the color reading", colorFile(slotsWith({{"accent3", R"(<a:srgbClr val="#+12345"/>)"}})),
         ThemeColorSlot::accent3, ThemeColor::rgb(hex("012345"))},
        {"deeper elements ignored",
         colorFile(slotsWith({{"hlink", R"(<a:srgbClr val="0563C1"><a:sysClr/><a:srgbClr val="bad"/></a:srgbClr>)"},
                              {"extLst", R"(<a:ext><a:srgbClr val="?"/></a:ext>)"}})),
         ThemeColorSlot::hyperlink, ThemeColor::rgb(hex("0563C1"))},
        {"unknown slot element ignored", colorFile(slotsWith({{"dk3", R"(<a:srgbClr val="bad"/>)"}})),
         ThemeColorSlot::dark2, black},
    };
    for (const auto& [what, xml, slot, expected] : cases) {
        try {
            const auto scheme = SchemeFileCodec::parseColorScheme(bytes(xml), "ok.xml");
            EXPECT_EQ(scheme.colors.size(), 12u) << what;
            EXPECT_EQ(scheme.colors.at(slot), expected) << what;
        } catch (const PresentationThemeError& error) {
            ADD_FAILURE() << what << ": " << error.what();
        }
    }
}

TEST(SchemeFileCodec, FontFileReading) {
    const std::string ns = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";
    const std::string xml = "<a:fontScheme" + ns + R"(>
        <a:majorFont>
          <a:latin typeface="First"/><a:latin typeface="Second"/>
          <a:ea typeface=""/>
          <a:font script="Jpan"/><a:font typeface="NoScript"/><a:font script="" typeface="EmptyScript"/>
          <a:font script="Hans" typeface="A"/><a:font script="Hans" typeface="B"/>
          <a:ext><a:latin typeface="Deep"/></a:ext>
        </a:majorFont>
        <a:other><a:latin typeface="OutsideARole"/></a:other>
        <a:minorFont><a:cs typeface="Arial"/><a:latin/></a:minorFont>
      </a:fontScheme>)";
    const auto scheme = SchemeFileCodec::parseFontScheme(bytes(xml), "f.xml");
    EXPECT_EQ(scheme.name, "");
    EXPECT_EQ(scheme.major,
              (ThemeFontSet{FontName("Second"), std::nullopt, std::nullopt, {{ScriptTag("Hans"), FontName("B")}}}));
    EXPECT_EQ(scheme.minor, (ThemeFontSet{std::nullopt, std::nullopt, FontName("Arial"), {}}));

    try {
        SchemeFileCodec::parseFontScheme(bytes(colorFile(slotsWith({}))), "c.xml");
        ADD_FAILURE() << "a color file read as fonts";
    } catch (const PresentationThemeError& error) {
        EXPECT_EQ(error, PresentationThemeError::invalidTheme("c.xml", "fontScheme root not found"));
    }
}

TEST(SchemeCollectors, ReadATheme) {
    const auto reader = ThemeSamples::ThemePartReader::read(Platform::readFile(fixture("theme1.xml")));
    ASSERT_TRUE(reader.colors);
    ASSERT_TRUE(reader.fonts);

    const auto& colors = *reader.colors;
    EXPECT_EQ(colors.name, "Test Colors");
    EXPECT_EQ(colors.failure, std::nullopt);  // the bad color inside extLst is too deep to count
    EXPECT_EQ(colors.missingSlots(), std::vector<ThemeColorSlot>{ThemeColorSlot::followedHyperlink});
    EXPECT_EQ(colors.colors.at(ThemeColorSlot::dark1),
              ThemeColor::system(SystemThemeColor("windowText"), hex("000000")));
    EXPECT_EQ(colors.colors.at(ThemeColorSlot::dark2), ThemeColor::rgb(hex("1F497D")));

    const auto& fonts = *reader.fonts;
    EXPECT_EQ(fonts.name, "Test Fonts");
    EXPECT_EQ(
        fonts.major,
        (ThemeFontSet{FontName("Cambria"),
                      std::nullopt,
                      std::nullopt,
                      {{ScriptTag("Jpan"), FontName("ＭＳ ゴシック")}, {ScriptTag("Hang"), FontName("맑은 고딕")}}}));
    EXPECT_EQ(
        fonts.minor,
        (ThemeFontSet{FontName("Calibri"), std::nullopt, std::nullopt, {{ScriptTag("Jpan"), FontName("ＭＳ 明朝")}}}));
}

/// "ppt/theme/theme<N>.xml", not the theme overrides of charts.
bool isThemePart(std::string_view name) {
    constexpr std::string_view prefix = "ppt/theme/theme";
    constexpr std::string_view suffix = ".xml";
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size()) {
        return false;
    }
    const auto number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Optional: the theme parts of the real decks, when the corpus is present.
TEST(SchemeCollectors, ReadTheCorpusThemes) {
    const auto corpus = OOXMLTestSupport::corpusFolder();
    if (!corpus) GTEST_SKIP() << "no reference decks here";
    int themeParts = 0;
    for (const auto& deck : OOXMLTestSupport::corpusDecks(*corpus)) {
        try {
            const OOXMLCore::ZipArchive archive(Platform::readFile(deck));
            for (const auto& [name, zipEntry] : archive.entries()) {
                if (!isThemePart(name)) continue;
                const auto reader = ThemeSamples::ThemePartReader::read(archive.read(name));
                ++themeParts;
                const std::string where = deck.filename().string() + " " + name;
                ASSERT_TRUE(reader.colors) << where;
                ASSERT_TRUE(reader.fonts) << where;
                EXPECT_EQ(reader.colors->failure, std::nullopt) << where;
                EXPECT_TRUE(reader.colors->missingSlots().empty()) << where;
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << deck << ": " << error.what();
        }
    }
    EXPECT_GT(themeParts, 0);
}

}  // namespace
