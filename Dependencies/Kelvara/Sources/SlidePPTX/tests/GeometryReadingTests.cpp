/*
 * Checks how custom geometry is read into guides, adjustments and paths of commands. Coordinates
 * and formulas are kept as text and not evaluated, and what cannot be interpreted is kept as XML
 * with a warning. The tests wrap snippets in a custGeom element, pass it to readCustomGeometry and
 * compare both the result and the warning texts. Because warnings gather in the reader, each
 * command case and each namespace pass gets its own.
 */
#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include "GeometryReading.hpp"
#include "ReaderFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace Testing;

GeometryPoint point(const char* x, const char* y) {
    return GeometryPoint{x, y};
}

// One path command with what it should become. The warnings are compared as a whole list, so an
// empty list asserts that the command is read silently.
struct CommandCase {
    std::string command;
    std::optional<PathCommand> expected;  // absent: kept as unsupported XML
    std::vector<std::string> warnings;
};

TEST(GeometryReading, CommandsNeedTheirPointCountAndKeepCoordinatesAsText) {
    const std::string unsupported = "lnTo: 不正または未対応のパス命令を保持します [GEO-004]";
    // Move and line need exactly one point, quadratic two and cubic three; too many fails like too
    // few. Close ignores a point inside it. A coordinate that is not a finite number, such as "w"
    // or "inf", is taken as a guide name: the command is kept and a warning given. An arc needs
    // all four attributes, and warns even when complete. A lnTo outside the DrawingML namespace is
    // unsupported.
    const CommandCase cases[] = {
        {R"(<a:moveTo><a:pt x="0" y="-1.5"/></a:moveTo>)", PathCommand::move(point("0", "-1.5")), {}},
        {R"(<a:moveTo><a:pt x="0" y="0"/><a:pt x="1" y="1"/></a:moveTo>)",
         std::nullopt,
         {"moveTo: 不正または未対応のパス命令を保持します [GEO-004]"}},
        {R"(<a:lnTo><a:pt x="w" y="h"/></a:lnTo>)",
         PathCommand::line(point("w", "h")),
         {"pt: パスのguide座標は未解決です [GEO-004]"}},
        {R"(<a:lnTo><a:pt x="5"/></a:lnTo>)", std::nullopt, {unsupported}},
        {R"(<a:lnTo><a:pt x="inf" y="1"/></a:lnTo>)",
         PathCommand::line(point("inf", "1")),
         {"pt: パスのguide座標は未解決です [GEO-004]"}},
        {R"(<a:quadBezTo><a:pt x="1" y="2"/><a:pt x="3" y="4"/></a:quadBezTo>)",
         PathCommand::quadratic(point("1", "2"), point("3", "4")),
         {}},
        {R"(<a:cubicBezTo><a:pt x="1" y="2"/><a:pt x="3" y="4"/><a:pt x="5" y="6"/></a:cubicBezTo>)",
         PathCommand::cubic(point("1", "2"), point("3", "4"), point("5", "6")),
         {}},
        {R"(<a:cubicBezTo><a:pt x="1" y="2"/><a:pt x="3" y="4"/></a:cubicBezTo>)",
         std::nullopt,
         {"cubicBezTo: 不正または未対応のパス命令を保持します [GEO-004]"}},
        {R"(<a:close><a:pt x="1" y="2"/></a:close>)", PathCommand::close(), {}},
        {R"(<a:arcTo wR="w" hR="10" stAng="0" swAng="cd4"/>)",
         PathCommand::arc("w", "10", "0", "cd4"),
         {"arcTo: 円弧の評価は未対応です [GEO-004]"}},
        {R"(<a:arcTo wR="1" hR="1" stAng="0"/>)", std::nullopt, {"arcTo: 不正な円弧を保持します [GEO-004]"}},
        {R"(<p:lnTo><a:pt x="1" y="1"/></p:lnTo>)", std::nullopt, {unsupported}},
        {R"(<a:spline/>)", std::nullopt, {"spline: 不正または未対応のパス命令を保持します [GEO-004]"}},
    };
    for (const CommandCase& testCase : cases) {
        SCOPED_TRACE(testCase.command);
        const PPTXReader reader = deckReader();
        const Node geometry =
            xml("<a:custGeom><a:pathLst><a:path>" + testCase.command + "</a:path></a:pathLst></a:custGeom>");
        const auto read = readCustomGeometry(reader, geometry, slidePart);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->paths.size(), 1u);
        ASSERT_EQ(read->paths[0].commands.size(), 1u);
        // The raw XML kept for an unsupported command must be that of the command element itself.
        // Taking it from the parsed tree avoids relying on how the snippet was spelled.
        const Node element = geometry->child("pathLst")->child("path")->children()[0];
        EXPECT_EQ(read->paths[0].commands[0], testCase.expected.value_or(PathCommand::unsupported(element->xml())));
        EXPECT_EQ(warningTexts(reader), testCase.warnings);
    }
}

TEST(GeometryReading, GuidesPathsAndOtherChildrenAreReadAndReportedInOrder) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "Strict" : "transitional");
        const PPTXReader reader = deckReader(strict);
        const Node geometry =
            xml(R"(<a:custGeom><a:avLst><a:gd name="adj" fmla="val 5000"/></a:avLst>)"
                R"(<a:gdLst><a:gd name="g1" fmla="*/ w 1 2"/><a:gd/></a:gdLst><a:rect l="0" t="0" r="r" b="b"/>)"
                R"(<a:pathLst><a:path w="21600" h="21600" fill="none" stroke="false" extrusionOk="yes">)"
                R"(<a:moveTo><a:pt x="g1" y="0"/></a:moveTo><a:lnTo><a:pt x="21600" y="21600"/></a:lnTo>)"
                R"(<a:close/></a:path><a:path/></a:pathLst><a:cxnLst/></a:custGeom>)",
                strict);
        const auto read = readCustomGeometry(reader, geometry, slidePart);
        ASSERT_TRUE(read);
        // The gd element without attributes is kept as a pair of empty strings, so the guide list
        // still has one entry for each element. Entries from avLst go to the adjustments, those
        // from gdLst to the guides.
        EXPECT_EQ(read->guides, (std::vector<GeometryGuide>{{"g1", "*/ w 1 2"}, {"", ""}}));
        EXPECT_EQ(read->adjustments, (std::vector<GeometryGuide>{{"adj", "val 5000"}}));
        GeometryPath first;
        // The path's own width and height are plain numbers in its coordinate space, so 21600 is
        // not converted from EMU. The words "false" and "yes" are both read as booleans. The
        // second path has no attributes or commands and must equal a default GeometryPath.
        first.width = 21600;
        first.height = 21600;
        first.fillMode = CanonicalText("none");
        first.stroke = false;
        first.extrusionOK = true;
        first.commands = {PathCommand::move(point("g1", "0")), PathCommand::line(point("21600", "21600")),
                          PathCommand::close()};
        EXPECT_EQ(read->paths, (std::vector<GeometryPath>{first, GeometryPath{}}));
        EXPECT_EQ(read->rawXML, CanonicalText(geometry->xml()));
        // The order is that of the reader's steps, not of the document: rect stands before pathLst
        // in the XML, yet its warning follows the one for the point g1. The guide and adjustment
        // lists share one warning.
        EXPECT_EQ(warningTexts(reader),
                  (std::vector<std::string>{"custGeom: guide・adjustment式の評価は未対応です [GEO-004]",
                                            "pt: パスのguide座標は未解決です [GEO-004]",
                                            "rect: 追加geometry情報を原本で保持します [GEO-004]",
                                            "cxnLst: 追加geometry情報を原本で保持します [GEO-004]"}));
    }
}

TEST(GeometryReading, EmptyGuideListsAreNotReported) {
    const PPTXReader reader = deckReader();
    // Empty lists hold nothing to evaluate, so the guide warning must not appear just because the
    // elements exist. The result is still a geometry, with no paths, whereas a null element gives
    // nullopt.
    const auto read =
        readCustomGeometry(reader, xml("<a:custGeom><a:avLst/><a:gdLst/><a:pathLst/></a:custGeom>"), slidePart);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->paths.empty());
    EXPECT_EQ(warningTexts(reader), noWarnings());
    EXPECT_EQ(readCustomGeometry(reader, nullptr, slidePart), std::nullopt);
}

TEST(GeometryReading, ACancelledTaskStopsThePathRead) {
    const PPTXReader reader = deckReader();
    const Node geometry = xml("<a:custGeom><a:pathLst><a:path><a:close/></a:path></a:pathLst></a:custGeom>");
    // The token is already cancelled when the read begins, so the single close command, which is
    // otherwise valid, must not be returned.
    Platform::CancellationToken token;
    token.cancel();
    Platform::CancellationScope scope(token);
    EXPECT_THROW(readCustomGeometry(reader, geometry, slidePart), Platform::CancellationError);
}

}  // namespace
}  // namespace SlidePPTX
