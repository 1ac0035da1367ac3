// Slide master and layout parts with their read results: diagnostics from
// warnings, equality and the JSON forms.
#include <gtest/gtest.h>

#include <SlideCore/SlideLayoutPart.hpp>
#include <SlideCore/SlideMasterPart.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

SlideLayoutPart bareLayout(CanonicalText path = "ppt/slideLayouts/slideLayout1.xml") {
    return SlideLayoutPart(std::move(path), "Title Slide", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

SlideMasterPart master(ColorMap colorMap) {
    return SlideMasterPart("ppt/slideMasters/slideMaster1.xml", "Office", CanonicalText("ppt/theme/theme1.xml"), {},
                           Fill::solid(Color::theme("bg1")), std::nullopt, std::move(colorMap), {},
                           {"ppt/slideLayouts/slideLayout1.xml"});
}

TEST(SlideLayoutReadResult, OneReadDiagnosticPerWarningInOrder) {
    std::vector<SlideWarning> warnings;
    for (const char* message : {"first", "second", "third"}) {
        SlideWarning warning;
        warning.part = "ppt/slideLayouts/slideLayout1.xml";
        warning.element = "mc:AlternateContent";
        warning.message = message;
        warning.count = 2;
        warnings.push_back(warning);
    }
    const SlideLayoutReadResult result(bareLayout(), warnings);
    const std::vector<SlideDiagnostic> diagnostics = result.diagnostics();
    ASSERT_EQ(diagnostics.size(), 3u);
    for (std::size_t index = 0; index < diagnostics.size(); ++index) {
        EXPECT_EQ(diagnostics[index], warnings[index].diagnostic(DiagnosticStage::read));
        EXPECT_EQ(diagnostics[index].stage, DiagnosticStage::read);
        EXPECT_EQ(diagnostics[index].severity, DiagnosticSeverity::warning);
    }
    EXPECT_TRUE(SlideMasterReadResult(master({}), {}).diagnostics().empty());
}

TEST(SlideLayoutPart, BareLayoutAndTheThreeColourMappingStates) {
    const SlideLayoutPart bare = bareLayout();
    EXPECT_EQ(encodeJSON(bare),
              json(R"({"path":"ppt/slideLayouts/slideLayout1.xml","name":"Title Slide","elements":[]})"));
    EXPECT_EQ(roundTrip(bare), bare);
    for (const std::optional<bool> keeps :
         {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        SlideLayoutPart layout = bare;
        layout.usesMasterColorMapping = keeps;
        layout.colorMapOverride = ColorMap{{"bg1", "lt1"}};
        EXPECT_EQ(roundTrip(layout).usesMasterColorMapping, keeps);
        EXPECT_EQ(roundTrip(layout), layout);
    }
    EXPECT_NE(bareLayout("ppt/slideLayouts/slideLayout2.xml"), bare) << "the path takes part in equality";
}

TEST(SlideLayoutPart, Decoding) {
    EXPECT_EQ(decodingFailure<SlideLayoutPart>(json(R"({"path":"p","elements":[]})")), "missing member \"name\"");
    const SlideLayoutPart decoded =
        decodeJSON<SlideLayoutPart>(json(R"({"path":"p","name":"","elements":[],"layoutType":null,"future":1})"));
    EXPECT_EQ(decoded.layoutType, std::nullopt);
    EXPECT_EQ(decoded.path(), "p");
}

TEST(SlideMasterPart, TextStylesAndLayoutsAreAlwaysWritten) {
    SlideMasterPart withStyles = master({{"tx1", "dk1"}, {"bg1", "lt1"}});
    EXPECT_EQ(encodeJSON(withStyles)["textStyles"], json("{}"));
    EXPECT_EQ(roundTrip(withStyles), withStyles);
    withStyles.textStyles.emplace("titleStyle", TextListStyle{.defaultStyle = TextStyleLevel{}});
    EXPECT_EQ(roundTrip(withStyles), withStyles);

    EXPECT_EQ(master({{"tx1", "dk1"}, {"bg1", "lt1"}}), master({{"bg1", "lt1"}, {"tx1", "dk1"}}));
    EXPECT_EQ(decodingFailure<SlideMasterPart>(json(R"({"path":"p","name":"","elements":[],"layoutPaths":[]})")),
              "missing member \"textStyles\"");
    EXPECT_EQ(decodingFailure<SlideMasterPart>(json(R"({"path":"p","name":"","elements":[],"textStyles":{}})")),
              "missing member \"layoutPaths\"");
}

}  // namespace
}  // namespace SlideCore
