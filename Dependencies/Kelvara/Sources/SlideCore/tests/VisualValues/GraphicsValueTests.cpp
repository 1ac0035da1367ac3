// Fills, strokes, custom geometry, effects and part references: structural
// equality and their JSON forms.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/ElementEffects.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/PartReference.hpp>
#include <SlideCore/Stroke.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::invalidCaseCount;
using Testing::json;
using Testing::roundTrip;

// Shared by the tests below, which copy it before changing a field. The path is left absent while
// the other optional members are set, so one round trip covers both states.
const GradientFill gradient{
    .stops = {{1, Color::theme("accent1")}, {0, Color::rgb("FFFFFF")}},  // source order, not sorted
    .angle = 90,
    .scaled = false,
    .path = std::nullopt,
    .flip = CanonicalText("xy"),
    .rotateWithShape = true,
    .rawXML = "<a:gradFill/>",
};
// The crop mixes an absent edge with values outside 0 to 1 (-0.2 and 1.5), which must survive
// coding without being clamped or filled in.
const PictureFill picture{
    .part = "ppt/slides/slide1.xml",
    .image = PartReference{"rId2", CanonicalText("ppt/media/image1.png"), std::nullopt},
    .crop = ImageCrop{.top = 0.1, .left = std::nullopt, .bottom = -0.2, .right = 1.5},
    .isTiled = true,
    .rotateWithShape = std::nullopt,
    .rawXML = "<a:blipFill/>",
};

TEST(Fill, EveryCaseRoundTrips) {
    // Filled-in values stand beside sparse ones that set only what they must, so a decoder that
    // invents a default for an absent field, or drops a set one, breaks equality.
    const std::vector<Fill> fills = {
        Fill::none(),
        Fill::solid(Color::theme("accent2")),
        Fill::gradient(gradient),
        Fill::gradient(GradientFill{.rawXML = "<a:gradFill/>"}),
        Fill::pattern(PatternFill{CanonicalText("pct5"), Color::black, std::nullopt, "<a:pattFill/>"}),
        Fill::pattern(PatternFill{.rawXML = ""}),
        Fill::picture(picture),
        Fill::picture(PictureFill{.part = "p", .rawXML = "<a:blipFill/>"}),
    };
    for (const Fill& fill : fills) {
        SCOPED_TRACE(encodeJSON(fill).dump());
        EXPECT_EQ(roundTrip(fill), fill);
    }
    // Goes through the gradient's own coding, without the Fill around it. The first stop sits at
    // position 1 and the second at 0, so sorting by position would put 0 in front and fail here.
    EXPECT_EQ(roundTrip(gradient).stops.front().position, 1) << "stops keep their order";
}

TEST(Fill, WrittenForms) {
    // A case without a payload is still written as an object with an empty body, not as a bare
    // string.
    EXPECT_EQ(encodeJSON(Fill::none()), json(R"({"none":{}})"));
    EXPECT_EQ(encodeJSON(Fill::solid(Color::white)), json(R"({"solid":{"_0":{"rgb":{"_0":"FFFFFF"}}}})"));
    // The stop list is written even when it is empty, whereas unset optional members such as the
    // angle leave no key at all.
    EXPECT_EQ(encodeJSON(Fill::gradient(GradientFill{.rawXML = "<g/>"})),
              json(R"({"gradient":{"_0":{"stops":[],"rawXML":"<g/>"}}})"));
    EXPECT_EQ(encodeJSON(ImageCrop{}), json("{}"));
    // A false isTiled is written out, because the decoder requires that key; the absent image,
    // crop and rotateWithShape are left out.
    EXPECT_EQ(encodeJSON(PictureFill{.part = "p", .isTiled = false, .rawXML = "x"}),
              json(R"({"part":"p","isTiled":false,"rawXML":"x"})"));
}

TEST(Fill, DecodingErrors) {
    struct Case {
        const char* input;
        std::string failure;
    };
    // As with colours, exactly one known case key is needed and unknown keys are ignored, even
    // inside the body of "none". That body must still be an object, so true is refused. "stops",
    // "position", "isTiled" and "rawXML" are required, while a null crop counts as absent.
    const Case cases[] = {
        {R"({"none":{"ignored":1}})", "decoded"},
        {R"({"solid":{"_0":{"rgb":{"_0":"000000"}}},"extra":true})", "decoded"},
        {R"({"none":{},"solid":{"_0":{"rgb":{"_0":"000000"}}}})", std::string(invalidCaseCount)},
        {R"({})", std::string(invalidCaseCount)},
        {R"({"extra":{}})", std::string(invalidCaseCount)},
        {R"({"none":true})", "expected an object for the case \"none\", found boolean"},
        {R"({"solid":{}})", R"(missing member "_0")"},
        {R"({"gradient":{"_0":{"rawXML":""}}})", R"(missing member "stops")"},
        {R"({"gradient":{"_0":{"stops":[{"color":{"rgb":{"_0":"000000"}}}],"rawXML":""}}})",
         R"(missing member "position")"},
        {R"({"pattern":{"_0":{}}})", R"(missing member "rawXML")"},
        {R"({"picture":{"_0":{"part":"p","rawXML":""}}})", R"(missing member "isTiled")"},
        {R"({"picture":{"_0":{"part":"p","isTiled":"yes","rawXML":""}}})", "expected a boolean, found string"},
        {R"({"picture":{"_0":{"part":"p","crop":null,"isTiled":false,"rawXML":""}}})", "decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(decodingFailure<Fill>(json(c.input)), c.failure);
    }
}

TEST(Fill, EqualityCoversEveryFieldIncludingSourceMarkup) {
    GradientFill otherMarkup = gradient;
    // Only the source markup differs here; the stops, angle and flags are the same. Two fills that
    // would otherwise match are therefore unequal when their XML text differs.
    otherMarkup.rawXML = "<a:gradFill rotWithShape=\"1\"/>";
    EXPECT_NE(Fill::gradient(gradient), Fill::gradient(otherMarkup));
    PictureFill otherPart = picture;
    otherPart.part = "ppt/slides/slide2.xml";
    EXPECT_NE(picture, otherPart);
    EXPECT_EQ(ImageCrop{}, ImageCrop{});
    EXPECT_NE(Fill::none(), Fill::solid(Color::black));
    GradientFill notANumber = gradient;
    // NaN is unequal to itself, and the comparison goes member by member, so a gradient with a NaN
    // angle does not even equal its own copy. Code that compares fills to detect a change would
    // see one each time.
    notANumber.angle = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(notANumber == notANumber);
}

TEST(Stroke, RawValuesAreExactCaseNames) {
    EXPECT_EQ(fromString<Stroke::Dash>("sysDashDotDot"), Stroke::Dash::sysDashDotDot);
    // Pins the size of the case list, so adding or removing a dash style means changing this
    // number too.
    EXPECT_EQ(allCases<Stroke::Dash>().size(), 11u);
    // Near misses: a wrong capital, a space before or after, "lgdash" in place of the spelling
    // with a capital D, and the empty string. Neither enum may trim or fold case to accept them.
    for (const char* text : {"SysDashDotDot", " solid", "solid ", "lgdash", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromString<Stroke::Dash>(text), std::nullopt);
        EXPECT_EQ(fromString<Arrowhead>(text), std::nullopt);
    }
    EXPECT_EQ(fromString<Arrowhead>("stealth"), Arrowhead::stealth);
}

TEST(Stroke, JSONFormAndEquality) {
    // The width of 0 and the end arrow "none" look like defaults but are real values, and both
    // must appear in the JSON below.
    const Stroke stroke{Color::theme("tx1"), 0, Stroke::Dash::lgDashDot, Arrowhead::stealth, Arrowhead::none};
    EXPECT_EQ(encodeJSON(stroke),
              json(R"({"color":{"theme":{"_0":"tx1"}},"width":0,"dash":"lgDashDot","startArrow":"stealth",
                       "endArrow":"none"})"));
    EXPECT_EQ(roundTrip(stroke), stroke);

    // Changing the start arrow alone must be enough to make two strokes differ.
    Stroke otherStart = stroke;
    otherStart.startArrow = Arrowhead::oval;
    EXPECT_NE(stroke, otherStart);

    // Starting from the encoder's own output and breaking a single key ensures that the reported
    // failure comes from that key and not from another gap in the input.
    JSONValue withoutEnd = encodeJSON(stroke);
    withoutEnd.erase("endArrow");
    EXPECT_EQ(decodingFailure<Stroke>(withoutEnd), R"(missing member "endArrow")");
    JSONValue unknownDash = encodeJSON(stroke);
    unknownDash["dash"] = "longDash";
    EXPECT_EQ(decodingFailure<Stroke>(unknownDash), R"("longDash" is not one of the raw values)");
}

TEST(CustomGeometry, EveryCommandRoundTripsAndGuideNamesStayText) {
    // One path holds the commands, mixing guide names such as "wd2" with number text such as
    // "-5400000"; the second path is left at its defaults. The guide with an empty name and
    // formula must be kept as well, not skipped.
    const CustomGeometry geometry{
        .paths = {GeometryPath{
                      .width = 21600,
                      .height = 21600,
                      .fillMode = CanonicalText("none"),
                      .stroke = true,
                      .extrusionOK = false,
                      .commands =
                          {
                              PathCommand::move({"0", "h"}),
                              PathCommand::line({"w", "vc"}),
                              PathCommand::quadratic({"x1", "y1"}, {"10", "20"}),
                              PathCommand::cubic({"1", "2"}, {"3", "4"}, {"5", "6"}),
                              PathCommand::arc("wd2", "hd2", "cd2", "-5400000"),
                              PathCommand::close(),
                              PathCommand::unsupported("<a:foo/>"),
                          },
                  },
                  GeometryPath{}},
        .guides = {{"x1", "*/ w 1 2"}, {"", ""}},
        .adjustments = {{"adj", "val 50000"}},
        .rawXML = "<a:custGeom/>",
    };
    EXPECT_EQ(roundTrip(geometry), geometry);
    EXPECT_EQ(encodeJSON(PathCommand::close()), json(R"({"close":{}})"));
    EXPECT_EQ(encodeJSON(PathCommand::arc("wR", "hR", "stAng", "swAng")),
              json(R"({"arc":{"widthRadius":"wR","heightRadius":"hR","startAngle":"stAng","sweepAngle":"swAng"}})"));
    // Width, height and the other unset members vanish, but the command list is written even when
    // empty. Decoding a path without "commands" is an error, as the next test shows.
    EXPECT_EQ(encodeJSON(GeometryPath{}), json(R"({"commands":[]})"));

    CustomGeometry reordered = geometry;
    // Swapping two guides keeps the same set but changes the order, and that alone must make the
    // geometries unequal.
    std::swap(reordered.guides[0], reordered.guides[1]);
    EXPECT_NE(geometry, reordered);
    // "1" and "1.0" are the same number but different text. Coordinates are compared as text,
    // since they may also name guides.
    EXPECT_NE(PathCommand::line({"1", "2"}), PathCommand::line({"1.0", "2"}));
    EXPECT_NE(PathCommand::move({"1", "2"}), PathCommand::line({"1", "2"}));
}

TEST(CustomGeometry, DecodingErrors) {
    // The number 5 is refused as a coordinate; it is not turned into the text "5".
    EXPECT_EQ(decodingFailure<GeometryPoint>(json(R"({"x":5,"y":"0"})")), "expected a string, found number");
    EXPECT_EQ(
        decodingFailure<PathCommand>(json(R"({"move":{"_0":{"x":"0","y":"0"}},"line":{"_0":{"x":"0","y":"0"}}})")),
        invalidCaseCount);
    // "lnTo" is not a case name here, so the object holds zero known cases and fails in the same
    // way as one holding two.
    EXPECT_EQ(decodingFailure<PathCommand>(json(R"({"lnTo":{}})")), invalidCaseCount);
    EXPECT_EQ(decodingFailure<PathCommand>(json(R"({"cubic":{"control1":{"x":"0","y":"0"},"end":{"x":"0","y":"0"}}})")),
              R"(missing member "control2")");
    EXPECT_EQ(decodingFailure<GeometryPath>(json(R"({"width":1})")), R"(missing member "commands")");
    EXPECT_EQ(decodingFailure<CustomGeometry>(json(R"({"paths":[],"guides":[],"adjustments":[]})")),
              R"(missing member "rawXML")");
}

TEST(ElementEffects, RoundTripsAndTheAbsentListDiffersFromTheEmptyOne) {
    // Each member is set, and scaleY is negative, so a lost sign or a dropped member shows up in
    // the round trip.
    const OuterShadow shadow{
        .blurRadius = 4,
        .distance = 3,
        .direction = 45,
        .scaleX = 1,
        .scaleY = -1,
        .skewX = 0,
        .skewY = 10,
        .alignment = CanonicalText("bl"),
        .rotateWithShape = false,
        .color = Color::value({ColorBase::preset("black"), {}}),
    };
    // The first two values differ only in whether the effect list is absent or present but empty.
    // The later ones combine a full shadow, a default shadow and an unsupported effect, with a
    // style reference that is filled in or left at its defaults.
    const std::vector<ElementEffects> values = {
        ElementEffects{},
        ElementEffects{.direct = std::vector<VisualEffect>{}, .reference = std::nullopt},
        ElementEffects{
            .direct = std::vector{VisualEffect::outerShadow(shadow), VisualEffect::outerShadow({}),
                                  VisualEffect::unsupported("glow", "<a:glow rad=\"1\"/>")},
            .reference = StyleReference{2, Color::theme("accent1")},
        },
        ElementEffects{.direct = std::nullopt, .reference = StyleReference{}},
    };
    for (const ElementEffects& effects : values) {
        SCOPED_TRACE(encodeJSON(effects).dump());
        EXPECT_EQ(roundTrip(effects), effects);
    }
    // Absent and empty must differ in memory and also in JSON, {} against {"direct":[]}; if the
    // encoder dropped empty lists, the second value would come back as the first.
    EXPECT_NE(values[0], values[1]);
    EXPECT_EQ(encodeJSON(values[0]), json("{}"));
    EXPECT_EQ(encodeJSON(values[1]), json(R"({"direct":[]})"));
    EXPECT_EQ(encodeJSON(OuterShadow{}), json("{}"));

    const VisualEffect glow = VisualEffect::unsupported("glow", "<a:glow/>");
    const VisualEffect shadowEffect = VisualEffect::outerShadow(shadow);
    // The same two effects in the opposite order are a different value.
    EXPECT_NE((ElementEffects{std::vector{glow, shadowEffect}, std::nullopt}),
              (ElementEffects{std::vector{shadowEffect, glow}, std::nullopt}));
}

TEST(ElementEffects, DecodingErrors) {
    EXPECT_EQ(decodingFailure<VisualEffect>(json(R"({"outerShadow":{"_0":{}},"unsupported":{"name":"a","xml":"b"}})")),
              invalidCaseCount);
    EXPECT_EQ(decodingFailure<VisualEffect>(json(R"({"other":{}})")), invalidCaseCount);
    EXPECT_EQ(decodingFailure<VisualEffect>(json(R"({"unsupported":{"name":"glow"}})")), R"(missing member "xml")");
    // The shadow itself may be empty, since each of its members is optional, but its "_0" wrapper
    // may not be missing: {"_0":{}} stands for a default shadow and {} is an error.
    EXPECT_EQ(decodingFailure<VisualEffect>(json(R"({"outerShadow":{}})")), R"(missing member "_0")");
    // A fractional index is refused, not rounded or cut to 1.
    EXPECT_EQ(decodingFailure<StyleReference>(json(R"({"index":1.5})")), "expected an integer, found number");
    // Explicit nulls read the same as missing keys, which gives the default reference.
    EXPECT_EQ(decodeJSON<StyleReference>(json(R"({"index":null,"color":null})")), StyleReference{});
}

TEST(PartReference, InternalAndExternalTargets) {
    const PartReference internal{"rId1", CanonicalText("ppt/media/image1.png"), std::nullopt};
    const PartReference external{"rId2", std::nullopt, CanonicalText("https://example.com/a.png")};
    // Neither a path nor an external target is required, so a reference holding just its ID is
    // valid and writes a single key.
    const PartReference bare{"rId3", std::nullopt, std::nullopt};
    for (const PartReference& reference : {internal, external, bare}) EXPECT_EQ(roundTrip(reference), reference);
    EXPECT_EQ(encodeJSON(bare), json(R"({"relationshipID":"rId3"})"));
    EXPECT_EQ(encodeJSON(external), json(R"({"relationshipID":"rId2","externalTarget":"https://example.com/a.png"})"));
    EXPECT_EQ(decodingFailure<PartReference>(json(R"({"path":"ppt/a.xml"})")), R"(missing member "relationshipID")");
    // Both hold the same ID and the same target text, but one has it as a path and the other as an
    // external target. That difference must count.
    EXPECT_NE(internal, (PartReference{"rId1", std::nullopt, CanonicalText("ppt/media/image1.png")}));
}

}  // namespace
}  // namespace SlideCore
