// Paragraph properties: effective spacings, overlaying and JSON forms.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/ParagraphStyle.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::invalidCaseCount;
using Testing::json;
using Testing::roundTrip;

// Each spacing has a simple member and a typed one ending in Value. The effective value is the
// typed one if set, else the simple one converted, else nothing. A simple line spacing becomes a
// percentage, so 1.5 gives percentage(1.5), while a simple space before or after becomes points.
TEST(ParagraphStyle, EffectiveSpacingsPreferTheTypedForm) {
    struct Case {
        const char* name;
        ParagraphStyle style;
        std::optional<TextSpacing> line, before, after;
    };
    // In the last three columns an empty pair of braces means the same as std::nullopt: no
    // effective spacing is expected.
    const std::vector<Case> cases = {
        {"empty", {}, std::nullopt, std::nullopt, std::nullopt},
        {"simple line spacing is a fraction", {.lineSpacing = 1.5}, TextSpacing::percentage(1.5), {}, {}},
        {"typed wins",
         {.lineSpacing = 1.5, .lineSpacingValue = TextSpacing::points(18)},
         TextSpacing::points(18),
         {},
         {}},
        {"simple spaces are points",
         {.spaceBefore = 12, .spaceAfter = 6},
         {},
         TextSpacing::points(12),
         TextSpacing::points(6)},
        {"typed percentages", {.spaceBeforeValue = TextSpacing::percentage(0.5)}, {}, TextSpacing::percentage(0.5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style.effectiveLineSpacing(), c.line);
        EXPECT_EQ(c.style.effectiveSpaceBefore(), c.before);
        EXPECT_EQ(c.style.effectiveSpaceAfter(), c.after);
    }
    // Equality looks at the members and not at the effective values, so two styles that give the
    // same spacing can still be unequal.
    EXPECT_NE((ParagraphStyle{.spaceBefore = 12}), (ParagraphStyle{.spaceBeforeValue = TextSpacing::points(12)}))
        << "same effective space before, different members";
}

// A member set in the overlay replaces that of the base, and an unset one leaves it alone.
// Spacings go further: if the overlay has either form, the result carries only the typed form and
// both base forms are dropped.
TEST(ParagraphStyle, OverlayingLetsTheOverlayWinAndNeverMixesSpacingForms) {
    // Both forms of the space after are set on purpose, so that the empty overlay must bring back
    // the two of them. Designated initializers have to follow the order in which the members are
    // declared.
    const ParagraphStyle rich{
        .alignment = TextAlignment::center,
        .level = 1,
        .leftMargin = 20,
        .indent = -10,
        .spaceBefore = 4,
        .spaceAfter = 3,
        .lineSpacing = 1.0,
        .spaceAfterValue = TextSpacing::percentage(0.5),
        .bullet = Bullet::character("•"),
    };
    struct Case {
        const char* name;
        ParagraphStyle base, overlay, expected;
    };
    // The line spacing rows show why the forms must not mix. With a base of points(20) and an
    // overlay of 0.9, keeping both would let the typed 20 points win and lose the overlay. In the
    // last row a level or indent of 0 counts as set and replaces the base value.
    const std::vector<Case> cases = {
        {"empty overlay keeps the base", rich, {}, rich},
        {"simple spacing arrives typed", {}, {.spaceBefore = 12}, {.spaceBeforeValue = TextSpacing::points(12)}},
        {"simple line spacing arrives as a percentage",
         {.lineSpacingValue = TextSpacing::points(20)},
         {.lineSpacing = 0.9},
         {.lineSpacingValue = TextSpacing::percentage(0.9)}},
        {"typed replaces both base forms",
         {.lineSpacing = 1.0},
         {.lineSpacingValue = TextSpacing::points(20)},
         {.lineSpacingValue = TextSpacing::points(20)}},
        {"typed wins over simple in the overlay",
         {},
         {.spaceAfter = 1, .spaceAfterValue = TextSpacing::points(9)},
         {.spaceAfterValue = TextSpacing::points(9)}},
        {"unset spacing keeps both base members",
         {.spaceAfter = 3, .spaceAfterValue = TextSpacing::percentage(0.5)},
         {.alignment = TextAlignment::right},
         {.alignment = TextAlignment::right, .spaceAfter = 3, .spaceAfterValue = TextSpacing::percentage(0.5)}},
        {"none removes an inherited bullet",
         {.bullet = Bullet::character("•")},
         {.bullet = Bullet::none()},
         {.bullet = Bullet::none()}},
        {"scalar members",
         {.alignment = TextAlignment::left, .level = 2, .leftMargin = 5, .indent = 1},
         {.level = 0, .indent = 0},
         {.alignment = TextAlignment::left, .level = 0, .leftMargin = 5, .indent = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParagraphStyle result = c.base.overlaying(c.overlay);
        EXPECT_EQ(result, c.expected);
        // Checks the same rule through pointers to the three effective methods, whatever members a
        // row lists: the result's effective spacing is the overlay's if it has one, otherwise the
        // base's.
        for (const auto effective : {&ParagraphStyle::effectiveLineSpacing, &ParagraphStyle::effectiveSpaceBefore,
                                     &ParagraphStyle::effectiveSpaceAfter}) {
            const auto own = (c.overlay.*effective)();
            EXPECT_EQ((result.*effective)(), own ? own : (c.base.*effective)());
        }
    }
}

TEST(ParagraphStyle, JSONForms) {
    // Unset members are left out of the JSON instead of being written as null.
    EXPECT_EQ(encodeJSON(ParagraphStyle{}), json("{}"));
    // A case is written as an object with the case name as its only key. One without values holds
    // an empty object, so a bullet set to none stays distinct from an unset bullet.
    EXPECT_EQ(encodeJSON(ParagraphStyle{.bullet = Bullet::none()}), json(R"({"bullet":{"none":{}}})"));
    // A value without a label gets the key _0, and a labelled one keeps its label, here start.
    EXPECT_EQ(encodeJSON(Bullet::numbered("arabicPeriod", 3)), json(R"({"numbered":{"_0":"arabicPeriod","start":3}})"));
    EXPECT_EQ(encodeJSON(TextSpacing::points(18)), json(R"({"points":{"_0":18}})"));
    EXPECT_EQ(encodeJSON(ParagraphStyle{.alignment = TextAlignment::justified}), json(R"({"alignment":"just"})"));

    // Both forms of each spacing are set, and the space after is typed as 0 points, so the round
    // trip fails if a form is merged away or a zero is dropped as unset.
    const ParagraphStyle full{
        .alignment = TextAlignment::center,
        .level = 3,
        .leftMargin = 12.5,
        .indent = -6,
        .spaceBefore = 1,
        .spaceAfter = 2,
        .lineSpacing = 1.2,
        .lineSpacingValue = TextSpacing::percentage(0.9),
        .spaceBeforeValue = TextSpacing::points(4),
        .spaceAfterValue = TextSpacing::points(0),
        .bullet = Bullet::numbered("romanUcPeriod", 1),
    };
    EXPECT_EQ(roundTrip(full), full);
    EXPECT_EQ(roundTrip(Bullet::character("■")), Bullet::character("■"));
    EXPECT_NE(Bullet::numbered("arabicPeriod", 1), Bullet::numbered("arabicPeriod", 2));
}

TEST(ParagraphStyle, DecodingErrors) {
    EXPECT_EQ(fromString<TextAlignment>("ctr"), TextAlignment::center);
    // Raw values must match exactly: neither upper case, nor the name of the enumerator, nor a
    // leading space is accepted.
    for (const char* text : {"CTR", "center", " ctr"}) EXPECT_EQ(fromString<TextAlignment>(text), std::nullopt) << text;

    struct Case {
        const char* input;
        std::string failure;
    };
    // The text "decoded" stands for input that is accepted. An enum value needs exactly one known
    // case, so none and two give the same error. Unknown names such as x and other are passed over
    // and not counted, and a null member reads as unset. A null inside a case is still an error,
    // because an object is expected there.
    const Case cases[] = {
        {R"({"alignment":"center"})", R"("center" is not one of the raw values)"},
        {R"({"alignment":"L"})", R"("L" is not one of the raw values)"},
        {R"({"lineSpacingValue":{"points":{"_0":1},"percentage":{"_0":1}}})", std::string(invalidCaseCount)},
        {R"({"lineSpacingValue":{}})", std::string(invalidCaseCount)},
        {R"({"lineSpacingValue":{"points":{"_0":"1"}}})", "expected a number, found string"},
        {R"({"bullet":{"none":{},"character":{"_0":"•"}}})", std::string(invalidCaseCount)},
        {R"({"bullet":{"numbered":{"_0":"arabicPeriod"}}})", R"(missing member "start")"},
        {R"({"bullet":{"none":null}})", "expected an object for the case \"none\", found null"},
        {R"({"bullet":{"none":{"x":1},"other":2}})", "decoded"},
        {R"({"level":1.5})", "expected an integer, found number"},
        {R"({"level":null,"bullet":null})", "decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(decodingFailure<ParagraphStyle>(json(c.input)), c.failure);
    }
}

}  // namespace
}  // namespace SlideCore
