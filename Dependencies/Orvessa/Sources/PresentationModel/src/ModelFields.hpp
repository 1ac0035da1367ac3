/*
 * Ties the C++ layout and archive types to lists of named members that generic code can walk at
 * compile time. A caller passes an empty std::type_identity tag to pick an overload: recordFields
 * pairs the JSON keys of a record with pointers to its members, caseFields does the same for the
 * payload of one union case, and variantCases names the cases of a union. Nothing here holds state
 * or reads an object; the caller applies the member pointers to its own instance. A member added
 * to a type stays out of everything derived from these lists until it gets an entry here.
 */
#pragma once
// The members of every record and the cases of every union of the layout
// model, each written once, in declaration order, under the names of their
// JSON keys. Encoding, decoding and member-wise comparisons derive from these lists.
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <Platform/FieldTable.hpp>

namespace Orvessa::PresentationModel {

using Platform::DefaultedField;
using Platform::Field;

// The tag carries only the type, so no LayoutPoint value is needed to make the call. The namespace
// of T is associated with std::type_identity<T>, so argument-dependent lookup finds these
// overloads from generic code elsewhere, provided they stay in the namespace of the types they
// describe. As constexpr functions they are implicitly inline, so several source files can include
// this header.
constexpr auto recordFields(std::type_identity<LayoutPoint>) {
    // A tuple lets entries of different types stand side by side, as Field and DefaultedField do
    // for LayoutColor; an array could not hold both.
    return std::tuple{Field{"x", &LayoutPoint::x}, Field{"y", &LayoutPoint::y}};
}

constexpr auto recordFields(std::type_identity<LayoutSize>) {
    // The compiler checks that the member exists but knows nothing of the key text. A misspelt
    // key, or "width" paired with &LayoutSize::height, would still build and silently change the
    // JSON.
    return std::tuple{Field{"width", &LayoutSize::width}, Field{"height", &LayoutSize::height}};
}

constexpr auto recordFields(std::type_identity<LayoutTransform>) {
    // PresentationArchive::validate refuses a node if one of these six numbers in its transform is
    // infinite or not a number. checkNode names them one by one rather than walking this list, so
    // a new numeric member needs its own test there.
    return std::tuple{Field{"a", &LayoutTransform::a},   Field{"b", &LayoutTransform::b},
                      Field{"c", &LayoutTransform::c},   Field{"d", &LayoutTransform::d},
                      Field{"tx", &LayoutTransform::tx}, Field{"ty", &LayoutTransform::ty}};
}

// The key _0 stands for a payload without a label, so key and member name differ here. The member
// could be renamed in C++ with no effect on the JSON, while a change to the string changes the
// stored format.
constexpr auto caseFields(std::type_identity<LayoutPathCommand::Move>) {
    return std::tuple{Field{"_0", &LayoutPathCommand::Move::point}};
}
constexpr auto caseFields(std::type_identity<LayoutPathCommand::Line>) {
    return std::tuple{Field{"_0", &LayoutPathCommand::Line::point}};
}
constexpr auto caseFields(std::type_identity<LayoutPathCommand::Quadratic>) {
    // A case with more than one member uses the member names as keys; _0 appears only in cases
    // with a single member.
    return std::tuple{Field{"control", &LayoutPathCommand::Quadratic::control},
                      Field{"end", &LayoutPathCommand::Quadratic::end}};
}
constexpr auto caseFields(std::type_identity<LayoutPathCommand::Cubic>) {
    return std::tuple{Field{"control1", &LayoutPathCommand::Cubic::control1},
                      Field{"control2", &LayoutPathCommand::Cubic::control2},
                      Field{"end", &LayoutPathCommand::Cubic::end}};
}
constexpr auto caseFields(std::type_identity<LayoutPathCommand::Close>) {
    // This case has no payload. The empty tuple still gives it an overload, so code that asks for
    // the fields of each case needs no special branch for this one.
    return std::tuple{};
}
constexpr auto variantCases(std::type_identity<LayoutPathCommand>) {
    // The names follow the order of the caseFields overloads above, from "move" at index 0 to
    // "close" at index 4. They are plain strings with no link to the structs, so a new case needs
    // both a caseFields overload and a name at the matching position.
    return std::array<std::string_view, 5>{"move", "line", "quadratic", "cubic", "close"};
}

constexpr auto recordFields(std::type_identity<LayoutPath>) {
    // In this and every other recordFields list the key repeats the member name exactly; only the
    // caseFields lists depart from that, with _0.
    return std::tuple{Field{"commands", &LayoutPath::commands}, Field{"fill", &LayoutPath::fill},
                      Field{"stroke", &LayoutPath::stroke}, Field{"fillRule", &LayoutPath::fillRule}};
}

// The one member whose missing key is given a value: an opaque colour.
constexpr auto recordFields(std::type_identity<LayoutColor>) {
    // Red, green and blue have no fallback here, unlike alpha. An object holding only red 1, green
    // 0 and blue 0 therefore decodes with alpha 1.0, while an alpha of 0.5 in the JSON is kept as
    // 0.5.
    return std::tuple{Field{"red", &LayoutColor::red}, Field{"green", &LayoutColor::green},
                      Field{"blue", &LayoutColor::blue}, DefaultedField{"alpha", &LayoutColor::alpha, 1.0}};
}

constexpr auto recordFields(std::type_identity<LayoutLineEnd>) {
    return std::tuple{Field{"kind", &LayoutLineEnd::kind}, Field{"width", &LayoutLineEnd::width},
                      Field{"length", &LayoutLineEnd::length}};
}

constexpr auto recordFields(std::type_identity<LayoutStroke>) {
    // When a node's stroke is validated, width and each dash length must be finite and not
    // negative. The start and end members come in pairs with near-identical names, so check that
    // key and pointer name the same side when editing them.
    return std::tuple{
        Field{"color", &LayoutStroke::color},
        Field{"width", &LayoutStroke::width},
        Field{"dash", &LayoutStroke::dash},
        Field{"startArrow", &LayoutStroke::startArrow},
        Field{"endArrow", &LayoutStroke::endArrow},
        Field{"startDecoration", &LayoutStroke::startDecoration},
        Field{"endDecoration", &LayoutStroke::endDecoration},
        Field{"source", &LayoutStroke::source},
        Field{"cap", &LayoutStroke::cap},
        Field{"join", &LayoutStroke::join},
    };
}

constexpr auto recordFields(std::type_identity<LayoutGradientStop>) {
    return std::tuple{Field{"position", &LayoutGradientStop::position}, Field{"color", &LayoutGradientStop::color}};
}

constexpr auto recordFields(std::type_identity<LayoutGradient>) {
    return std::tuple{Field{"stops", &LayoutGradient::stops}, Field{"angle", &LayoutGradient::angle},
                      Field{"scaled", &LayoutGradient::scaled}};
}

constexpr auto recordFields(std::type_identity<LayoutShadow>) {
    return std::tuple{Field{"offsetX", &LayoutShadow::offsetX}, Field{"offsetY", &LayoutShadow::offsetY},
                      Field{"blur", &LayoutShadow::blur}, Field{"color", &LayoutShadow::color}};
}

constexpr auto recordFields(std::type_identity<LayoutRun>) {
    return std::tuple{
        Field{"text", &LayoutRun::text},
        Field{"fontFamily", &LayoutRun::fontFamily},
        Field{"eastAsianFontFamily", &LayoutRun::eastAsianFontFamily},
        Field{"complexScriptFontFamily", &LayoutRun::complexScriptFontFamily},
        Field{"language", &LayoutRun::language},
        Field{"fontSize", &LayoutRun::fontSize},
        Field{"bold", &LayoutRun::bold},
        Field{"italic", &LayoutRun::italic},
        Field{"underline", &LayoutRun::underline},
        Field{"color", &LayoutRun::color},
    };
}

constexpr auto caseFields(std::type_identity<LayoutSpacing::Points>) {
    // Both spacing cases store a member called value under _0, so the payload alone cannot tell 12
    // points from 12 percent. The case name from variantCases has to carry that difference.
    return std::tuple{Field{"_0", &LayoutSpacing::Points::value}};
}
constexpr auto caseFields(std::type_identity<LayoutSpacing::Percentage>) {
    return std::tuple{Field{"_0", &LayoutSpacing::Percentage::value}};
}
constexpr auto variantCases(std::type_identity<LayoutSpacing>) {
    // The array size is written by hand. A third name with the size left at 2 fails to compile,
    // but a size of 3 with only two names compiles and leaves an empty last name.
    return std::array<std::string_view, 2>{"points", "percentage"};
}

constexpr auto recordFields(std::type_identity<LayoutParagraph>) {
    // lineSpacing and lineSpacingValue are separate keys, as are spaceBefore and spaceAfter and
    // their Value partners. Each is listed on its own, and nothing here derives one from the other
    // or keeps the two in step.
    return std::tuple{
        Field{"runs", &LayoutParagraph::runs},
        Field{"alignment", &LayoutParagraph::alignment},
        Field{"leftMargin", &LayoutParagraph::leftMargin},
        Field{"indent", &LayoutParagraph::indent},
        Field{"spaceBefore", &LayoutParagraph::spaceBefore},
        Field{"spaceAfter", &LayoutParagraph::spaceAfter},
        Field{"lineSpacing", &LayoutParagraph::lineSpacing},
        Field{"lineSpacingValue", &LayoutParagraph::lineSpacingValue},
        Field{"spaceBeforeValue", &LayoutParagraph::spaceBeforeValue},
        Field{"spaceAfterValue", &LayoutParagraph::spaceAfterValue},
        Field{"endRun", &LayoutParagraph::endRun},
    };
}

constexpr auto recordFields(std::type_identity<LayoutTextOverflow>) {
    return std::tuple{Field{"horizontal", &LayoutTextOverflow::horizontal},
                      Field{"vertical", &LayoutTextOverflow::vertical}};
}

constexpr auto recordFields(std::type_identity<LayoutText>) {
    return std::tuple{
        Field{"paragraphs", &LayoutText::paragraphs},
        Field{"top", &LayoutText::top},
        Field{"left", &LayoutText::left},
        Field{"bottom", &LayoutText::bottom},
        Field{"right", &LayoutText::right},
        Field{"verticalAlignment", &LayoutText::verticalAlignment},
        Field{"wrap", &LayoutText::wrap},
        Field{"overflow", &LayoutText::overflow},
    };
}

constexpr auto recordFields(std::type_identity<LayoutTextFrame>) {
    return std::tuple{Field{"originTransform", &LayoutTextFrame::originTransform},
                      Field{"rotation", &LayoutTextFrame::rotation},
                      Field{"flipHorizontal", &LayoutTextFrame::flipHorizontal},
                      Field{"flipVertical", &LayoutTextFrame::flipVertical}};
}

constexpr auto recordFields(std::type_identity<LayoutTextReflection>) {
    return std::tuple{Field{"horizontal", &LayoutTextReflection::horizontal},
                      Field{"vertical", &LayoutTextReflection::vertical}};
}

constexpr auto recordFields(std::type_identity<LayoutImageCrop>) {
    return std::tuple{Field{"top", &LayoutImageCrop::top}, Field{"left", &LayoutImageCrop::left},
                      Field{"bottom", &LayoutImageCrop::bottom}, Field{"right", &LayoutImageCrop::right}};
}

constexpr auto recordFields(std::type_identity<LayoutTable>) {
    // originTransform, rotation and the two flips are also listed for LayoutTextFrame. The lists
    // share nothing, so a key changed in one must be changed in the other by hand if they are to
    // stay alike.
    return std::tuple{
        Field{"id", &LayoutTable::id},
        Field{"width", &LayoutTable::width},
        Field{"rowHeights", &LayoutTable::rowHeights},
        Field{"originTransform", &LayoutTable::originTransform},
        Field{"rotation", &LayoutTable::rotation},
        Field{"flipHorizontal", &LayoutTable::flipHorizontal},
        Field{"flipVertical", &LayoutTable::flipVertical},
    };
}

constexpr auto recordFields(std::type_identity<LayoutTableCell>) {
    return std::tuple{Field{"tableID", &LayoutTableCell::tableID}, Field{"row", &LayoutTableCell::row},
                      Field{"rowSpan", &LayoutTableCell::rowSpan},
                      Field{"columnOffset", &LayoutTableCell::columnOffset}};
}

constexpr auto recordFields(std::type_identity<LayoutChartAxisStyle>) {
    return std::tuple{Field{"orientation", &LayoutChartAxisStyle::orientation},
                      Field{"majorUnit", &LayoutChartAxisStyle::majorUnit},
                      Field{"numberFormat", &LayoutChartAxisStyle::numberFormat}};
}

constexpr auto recordFields(std::type_identity<LayoutChartMarker>) {
    return std::tuple{Field{"symbol", &LayoutChartMarker::symbol}, Field{"size", &LayoutChartMarker::size}};
}

constexpr auto recordFields(std::type_identity<LayoutChartDataLabels>) {
    return std::tuple{
        Field{"showValue", &LayoutChartDataLabels::showValue},
        Field{"showCategoryName", &LayoutChartDataLabels::showCategoryName},
        Field{"showPercentage", &LayoutChartDataLabels::showPercentage},
        Field{"position", &LayoutChartDataLabels::position},
        Field{"numberFormat", &LayoutChartDataLabels::numberFormat},
        Field{"separator", &LayoutChartDataLabels::separator},
    };
}

constexpr auto recordFields(std::type_identity<LayoutChartPoint>) {
    return std::tuple{
        Field{"index", &LayoutChartPoint::index}, Field{"value", &LayoutChartPoint::value},
        Field{"label", &LayoutChartPoint::label}, Field{"xValue", &LayoutChartPoint::xValue},
        Field{"color", &LayoutChartPoint::color}, Field{"invertIfNegative", &LayoutChartPoint::invertIfNegative},
    };
}

constexpr auto recordFields(std::type_identity<LayoutChartSeries>) {
    // color and invertIfNegative are keys of both the series and LayoutChartPoint. The two levels
    // are described separately, and these lists do not fill a point's value from its series.
    return std::tuple{
        Field{"name", &LayoutChartSeries::name},
        Field{"color", &LayoutChartSeries::color},
        Field{"points", &LayoutChartSeries::points},
        Field{"kind", &LayoutChartSeries::kind},
        Field{"line", &LayoutChartSeries::line},
        Field{"lineVisible", &LayoutChartSeries::lineVisible},
        Field{"marker", &LayoutChartSeries::marker},
        Field{"invertIfNegative", &LayoutChartSeries::invertIfNegative},
        Field{"negativeStroke", &LayoutChartSeries::negativeStroke},
        Field{"dataLabels", &LayoutChartSeries::dataLabels},
    };
}

constexpr auto recordFields(std::type_identity<LayoutChart>) {
    // The plain minimum and maximum are listed apart from xMinimum and xMaximum, and each of the
    // three axis styles has a key of its own. kind is a key here and in LayoutChartSeries, so the
    // chart and its series each carry one.
    return std::tuple{
        Field{"kind", &LayoutChart::kind},
        Field{"horizontal", &LayoutChart::horizontal},
        Field{"series", &LayoutChart::series},
        Field{"title", &LayoutChart::title},
        Field{"showLegend", &LayoutChart::showLegend},
        Field{"showCategoryAxis", &LayoutChart::showCategoryAxis},
        Field{"showValueAxis", &LayoutChart::showValueAxis},
        Field{"minimum", &LayoutChart::minimum},
        Field{"maximum", &LayoutChart::maximum},
        Field{"categoryCount", &LayoutChart::categoryCount},
        Field{"grouping", &LayoutChart::grouping},
        Field{"holeSize", &LayoutChart::holeSize},
        Field{"xMinimum", &LayoutChart::xMinimum},
        Field{"xMaximum", &LayoutChart::xMaximum},
        Field{"scatterStyle", &LayoutChart::scatterStyle},
        Field{"categoryAxisStyle", &LayoutChart::categoryAxisStyle},
        Field{"valueAxisStyle", &LayoutChart::valueAxisStyle},
        Field{"xAxisStyle", &LayoutChart::xAxisStyle},
        Field{"gapWidth", &LayoutChart::gapWidth},
        Field{"overlap", &LayoutChart::overlap},
        Field{"legendPosition", &LayoutChart::legendPosition},
    };
}

constexpr auto caseFields(std::type_identity<LayoutContent::Shape>) {
    return std::tuple{Field{"_0", &LayoutContent::Shape::shape}};
}
constexpr auto caseFields(std::type_identity<LayoutContent::Image>) {
    return std::tuple{Field{"assetID", &LayoutContent::Image::assetID},
                      Field{"alternativeText", &LayoutContent::Image::alternativeText}};
}
constexpr auto caseFields(std::type_identity<LayoutContent::Unsupported>) {
    return std::tuple{Field{"_0", &LayoutContent::Unsupported::label}};
}
constexpr auto caseFields(std::type_identity<LayoutContent::Paths>) {
    return std::tuple{Field{"_0", &LayoutContent::Paths::paths}};
}
constexpr auto caseFields(std::type_identity<LayoutContent::Chart>) {
    return std::tuple{Field{"_0", &LayoutContent::Chart::chart}};
}
constexpr auto variantCases(std::type_identity<LayoutContent>) {
    // Index 0 is "shape" and index 4 is "chart", in step with the caseFields overloads above.
    // Inserting a case in the middle shifts each later name by one, so the names must move
    // together with the cases they stand for.
    return std::array<std::string_view, 5>{"shape", "image", "unsupported", "paths", "chart"};
}

constexpr auto recordFields(std::type_identity<LayoutNode>) {
    // validate requires id to be non-empty and unique within its slide, and tests stroke,
    // textScale and shadow only when they are set. A new member with a range of its own needs a
    // test in checkNode, since an entry here only describes it.
    return std::tuple{
        Field{"imageFallbackAssetID", &LayoutNode::imageFallbackAssetID},
        Field{"id", &LayoutNode::id},
        Field{"sourceElementID", &LayoutNode::sourceElementID},
        Field{"name", &LayoutNode::name},
        Field{"size", &LayoutNode::size},
        Field{"transform", &LayoutNode::transform},
        Field{"content", &LayoutNode::content},
        Field{"fill", &LayoutNode::fill},
        Field{"stroke", &LayoutNode::stroke},
        Field{"text", &LayoutNode::text},
        Field{"shadow", &LayoutNode::shadow},
        Field{"imageCrop", &LayoutNode::imageCrop},
        Field{"tableCell", &LayoutNode::tableCell},
        Field{"textFrame", &LayoutNode::textFrame},
        Field{"textReflection", &LayoutNode::textReflection},
        Field{"textScale", &LayoutNode::textScale},
        Field{"gradient", &LayoutNode::gradient},
    };
}

constexpr auto recordFields(std::type_identity<LayoutNotice>) {
    return std::tuple{Field{"code", &LayoutNotice::code}, Field{"message", &LayoutNotice::message},
                      Field{"slideID", &LayoutNotice::slideID}, Field{"elementID", &LayoutNotice::elementID}};
}

constexpr auto recordFields(std::type_identity<LayoutSlide>) {
    // id must be non-empty and unique among the slides of the layout, while the ids of nodes need
    // to be unique only inside their own slide.
    return std::tuple{
        Field{"id", &LayoutSlide::id},
        Field{"name", &LayoutSlide::name},
        Field{"size", &LayoutSlide::size},
        Field{"background", &LayoutSlide::background},
        Field{"isHidden", &LayoutSlide::isHidden},
        Field{"nodes", &LayoutSlide::nodes},
        Field{"notes", &LayoutSlide::notes},
        Field{"extractedText", &LayoutSlide::extractedText},
        Field{"notices", &LayoutSlide::notices},
        Field{"tables", &LayoutSlide::tables},
        Field{"backgroundGradient", &LayoutSlide::backgroundGradient},
    };
}

constexpr auto recordFields(std::type_identity<LayoutDocument>) {
    // assets maps an id to its bytes, and validate bounds the sum of those sizes rather than each
    // one alone. notices is also a key of LayoutSlide, so the document and each slide keep
    // separate lists.
    return std::tuple{
        Field{"schemaVersion", &LayoutDocument::schemaVersion},
        Field{"title", &LayoutDocument::title},
        Field{"slides", &LayoutDocument::slides},
        Field{"assets", &LayoutDocument::assets},
        Field{"notices", &LayoutDocument::notices},
    };
}

constexpr auto recordFields(std::type_identity<ArchivedPresentationSource>) {
    return std::tuple{Field{"fileName", &ArchivedPresentationSource::fileName},
                      Field{"mediaType", &ArchivedPresentationSource::mediaType},
                      Field{"data", &ArchivedPresentationSource::data}};
}

constexpr auto recordFields(std::type_identity<ArchivedSourceElement>) {
    // children makes this record recursive. The entry is only a pointer to the member, so the
    // description stays finite and the recursion happens over the data. checkSourceNesting looks
    // up "children" by its own string literal, so renaming the key here without changing it there
    // would let deep outlines past that early depth check.
    return std::tuple{
        Field{"id", &ArchivedSourceElement::id},
        Field{"name", &ArchivedSourceElement::name},
        Field{"kind", &ArchivedSourceElement::kind},
        Field{"isTextBox", &ArchivedSourceElement::isTextBox},
        Field{"children", &ArchivedSourceElement::children},
    };
}

constexpr auto recordFields(std::type_identity<ArchivedSourceSlide>) {
    // The key "elements" is also written out in checkSourceNesting, which starts its depth count
    // from that list; keep the two spellings equal.
    return std::tuple{
        Field{"id", &ArchivedSourceSlide::id},
        Field{"name", &ArchivedSourceSlide::name},
        Field{"layoutPart", &ArchivedSourceSlide::layoutPart},
        Field{"elements", &ArchivedSourceSlide::elements},
        Field{"propertiesJSON", &ArchivedSourceSlide::propertiesJSON},
    };
}

constexpr auto recordFields(std::type_identity<PresentationArchive>) {
    // The key "sourceSlides" is looked up by name in checkSourceNesting before any record is
    // built, so it too must change in both places. format and formatVersion must equal the current
    // constants exactly for validate to accept the archive.
    return std::tuple{
        Field{"format", &PresentationArchive::format},
        Field{"formatVersion", &PresentationArchive::formatVersion},
        Field{"layout", &PresentationArchive::layout},
        Field{"source", &PresentationArchive::source},
        Field{"sourceSlides", &PresentationArchive::sourceSlides},
    };
}

}  // namespace Orvessa::PresentationModel
