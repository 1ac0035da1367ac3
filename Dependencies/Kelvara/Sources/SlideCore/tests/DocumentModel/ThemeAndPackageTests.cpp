// The summary theme and its defaults, theme parts, document properties and
// package inventory rows: equality and JSON forms.
#include <gtest/gtest.h>

#include <SlideCore/Metadata.hpp>
#include <SlideCore/PackagePart.hpp>
#include <SlideCore/Theme.hpp>
#include <SlideCore/ThemePart.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

TEST(Theme, DefaultTheme) {
    const Theme theme = Theme::defaultTheme();
    EXPECT_EQ(theme.name, "Kelvara");
    EXPECT_EQ(theme.titleFont,
              (Font{.family = CanonicalText("Aptos Display"), .eastAsianFamily = CanonicalText("Yu Gothic")}));
    EXPECT_EQ(theme.bodyFont, (Font{.family = CanonicalText("Aptos"), .eastAsianFamily = CanonicalText("Yu Gothic")}));
    EXPECT_EQ(theme.colors.size(), 12u);
    EXPECT_EQ(theme.colors.at("dk2"), "172B4D");
    EXPECT_EQ(theme.colors.at("folHlink"), "954F72");
    EXPECT_EQ((Theme{.name = "Custom"}).colors, Theme::defaultColors())
        << "the default colours are the default argument";
    EXPECT_EQ(roundTrip(theme), theme);
}

TEST(Theme, ColourMapsCompareAsMaps) {
    Theme a{.name = "T", .colors = {}};
    a.colors.emplace("dk1", "000000");
    a.colors.emplace("lt1", "FFFFFF");
    Theme b{.name = "T", .colors = {}};
    b.colors.emplace("lt1", "FFFFFF");
    b.colors.emplace("dk1", "000000");
    EXPECT_EQ(a, b);
}

TEST(ThemePart, RequiredColoursAndOptionalEffectStyles) {
    const ThemePart part{
        .path = "ppt/theme/theme1.xml", .name = "Office", .colors = {{"accent1", Color::rgb("4472C4")}}};
    EXPECT_EQ(roundTrip(part), part);
    EXPECT_FALSE(encodeJSON(part).contains("effectStyles"));
    EXPECT_EQ(decodingFailure<ThemePart>(json(R"({"path":"p","name":"n","titleFont":{"supplementalFamilies":{}},
        "bodyFont":{"supplementalFamilies":{}}})")),
              "missing member \"colors\"");

    ThemePart emptyStyles = part;
    emptyStyles.effectStyles = std::vector<ElementEffects>{};
    EXPECT_NE(emptyStyles, part) << "an empty list is not an absent one";
    EXPECT_EQ(roundTrip(emptyStyles), emptyStyles);
}

TEST(Metadata, EmptyPropertiesAreAnEmptyObject) {
    EXPECT_EQ(encodeJSON(Metadata{}), json("{}"));
    EXPECT_EQ(roundTrip(Metadata{}), Metadata{});
    const Metadata stated{.title = CanonicalText("Plan"), .keywords = CanonicalText("")};
    EXPECT_EQ(roundTrip(stated), stated);
}

TEST(PackagePart, ContentTypeIsOptional) {
    const PackagePart untyped{.path = "ppt/media/blob", .compressedSize = 10, .expandedSize = 20};
    EXPECT_EQ(encodeJSON(untyped), json(R"({"path":"ppt/media/blob","compressedSize":10,"expandedSize":20})"));
    EXPECT_EQ(decodeJSON<PackagePart>(json(R"({"path":"p","contentType":null,"compressedSize":1,"expandedSize":2})"))
                  .contentType,
              std::nullopt);
    EXPECT_NE(decodingFailure<PackagePart>(json(R"({"path":"p","compressedSize":1})")), "decoded");
}

}  // namespace
}  // namespace SlideCore
