#pragma once
// The members of every record and the cases of every union of the layout
// model, each written once, in declaration order, under the names of their
// JSON keys. Encoding, decoding and member-wise comparisons derive from these lists.
#include <tuple>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include "Coding.hpp"

namespace Orvessa::PresentationModel::Coding {

template <>
struct Fields<LayoutPoint> {
    static constexpr auto list = std::tuple{field("x", &LayoutPoint::x), field("y", &LayoutPoint::y)};
};

template <>
struct Fields<LayoutSize> {
    static constexpr auto list = std::tuple{field("width", &LayoutSize::width), field("height", &LayoutSize::height)};
};

template <>
struct Fields<LayoutTransform> {
    static constexpr auto list = std::tuple{field("a", &LayoutTransform::a),   field("b", &LayoutTransform::b),
                                            field("c", &LayoutTransform::c),   field("d", &LayoutTransform::d),
                                            field("tx", &LayoutTransform::tx), field("ty", &LayoutTransform::ty)};
};

template <>
struct Fields<LayoutPathCommand::Move> {
    static constexpr auto list = std::tuple{field("_0", &LayoutPathCommand::Move::point)};
};
template <>
struct Fields<LayoutPathCommand::Line> {
    static constexpr auto list = std::tuple{field("_0", &LayoutPathCommand::Line::point)};
};
template <>
struct Fields<LayoutPathCommand::Quadratic> {
    static constexpr auto list = std::tuple{field("control", &LayoutPathCommand::Quadratic::control),
                                            field("end", &LayoutPathCommand::Quadratic::end)};
};
template <>
struct Fields<LayoutPathCommand::Cubic> {
    static constexpr auto list = std::tuple{field("control1", &LayoutPathCommand::Cubic::control1),
                                            field("control2", &LayoutPathCommand::Cubic::control2),
                                            field("end", &LayoutPathCommand::Cubic::end)};
};
template <>
struct Fields<LayoutPathCommand::Close> {
    static constexpr auto list = std::tuple{};
};
template <>
struct Cases<LayoutPathCommand> {
    static constexpr auto list =
        std::tuple{Case<LayoutPathCommand::Move>{"move"}, Case<LayoutPathCommand::Line>{"line"},
                   Case<LayoutPathCommand::Quadratic>{"quadratic"}, Case<LayoutPathCommand::Cubic>{"cubic"},
                   Case<LayoutPathCommand::Close>{"close"}};
};

template <>
struct Fields<LayoutPath> {
    static constexpr auto list =
        std::tuple{field("commands", &LayoutPath::commands), field("fill", &LayoutPath::fill),
                   field("stroke", &LayoutPath::stroke), field("fillRule", &LayoutPath::fillRule)};
};

template <>
struct Fields<LayoutColor> {
    // The one member whose missing key is given a value: an opaque colour.
    static constexpr auto list =
        std::tuple{field("red", &LayoutColor::red), field("green", &LayoutColor::green),
                   field("blue", &LayoutColor::blue), field("alpha", &LayoutColor::alpha, 1.0)};
};

template <>
struct Fields<LayoutLineEnd> {
    static constexpr auto list = std::tuple{field("kind", &LayoutLineEnd::kind), field("width", &LayoutLineEnd::width),
                                            field("length", &LayoutLineEnd::length)};
};

template <>
struct Fields<LayoutStroke> {
    static constexpr auto list = std::tuple{
        field("color", &LayoutStroke::color),
        field("width", &LayoutStroke::width),
        field("dash", &LayoutStroke::dash),
        field("startArrow", &LayoutStroke::startArrow),
        field("endArrow", &LayoutStroke::endArrow),
        field("startDecoration", &LayoutStroke::startDecoration),
        field("endDecoration", &LayoutStroke::endDecoration),
        field("source", &LayoutStroke::source),
        field("cap", &LayoutStroke::cap),
        field("join", &LayoutStroke::join),
    };
};

template <>
struct Fields<LayoutGradientStop> {
    static constexpr auto list =
        std::tuple{field("position", &LayoutGradientStop::position), field("color", &LayoutGradientStop::color)};
};

template <>
struct Fields<LayoutGradient> {
    static constexpr auto list =
        std::tuple{field("stops", &LayoutGradient::stops), field("angle", &LayoutGradient::angle),
                   field("scaled", &LayoutGradient::scaled)};
};

template <>
struct Fields<LayoutShadow> {
    static constexpr auto list =
        std::tuple{field("offsetX", &LayoutShadow::offsetX), field("offsetY", &LayoutShadow::offsetY),
                   field("blur", &LayoutShadow::blur), field("color", &LayoutShadow::color)};
};

template <>
struct Fields<LayoutRun> {
    static constexpr auto list = std::tuple{
        field("text", &LayoutRun::text),
        field("fontFamily", &LayoutRun::fontFamily),
        field("eastAsianFontFamily", &LayoutRun::eastAsianFontFamily),
        field("complexScriptFontFamily", &LayoutRun::complexScriptFontFamily),
        field("language", &LayoutRun::language),
        field("fontSize", &LayoutRun::fontSize),
        field("bold", &LayoutRun::bold),
        field("italic", &LayoutRun::italic),
        field("underline", &LayoutRun::underline),
        field("color", &LayoutRun::color),
    };
};

template <>
struct Fields<LayoutSpacing::Points> {
    static constexpr auto list = std::tuple{field("_0", &LayoutSpacing::Points::value)};
};
template <>
struct Fields<LayoutSpacing::Percentage> {
    static constexpr auto list = std::tuple{field("_0", &LayoutSpacing::Percentage::value)};
};
template <>
struct Cases<LayoutSpacing> {
    static constexpr auto list =
        std::tuple{Case<LayoutSpacing::Points>{"points"}, Case<LayoutSpacing::Percentage>{"percentage"}};
};

template <>
struct Fields<LayoutParagraph> {
    static constexpr auto list = std::tuple{
        field("runs", &LayoutParagraph::runs),
        field("alignment", &LayoutParagraph::alignment),
        field("leftMargin", &LayoutParagraph::leftMargin),
        field("indent", &LayoutParagraph::indent),
        field("spaceBefore", &LayoutParagraph::spaceBefore),
        field("spaceAfter", &LayoutParagraph::spaceAfter),
        field("lineSpacing", &LayoutParagraph::lineSpacing),
        field("lineSpacingValue", &LayoutParagraph::lineSpacingValue),
        field("spaceBeforeValue", &LayoutParagraph::spaceBeforeValue),
        field("spaceAfterValue", &LayoutParagraph::spaceAfterValue),
        field("endRun", &LayoutParagraph::endRun),
    };
};

template <>
struct Fields<LayoutTextOverflow> {
    static constexpr auto list = std::tuple{field("horizontal", &LayoutTextOverflow::horizontal),
                                            field("vertical", &LayoutTextOverflow::vertical)};
};

template <>
struct Fields<LayoutText> {
    static constexpr auto list = std::tuple{
        field("paragraphs", &LayoutText::paragraphs),
        field("top", &LayoutText::top),
        field("left", &LayoutText::left),
        field("bottom", &LayoutText::bottom),
        field("right", &LayoutText::right),
        field("verticalAlignment", &LayoutText::verticalAlignment),
        field("wrap", &LayoutText::wrap),
        field("overflow", &LayoutText::overflow),
    };
};

template <>
struct Fields<LayoutTextFrame> {
    static constexpr auto list = std::tuple{field("originTransform", &LayoutTextFrame::originTransform),
                                            field("rotation", &LayoutTextFrame::rotation),
                                            field("flipHorizontal", &LayoutTextFrame::flipHorizontal),
                                            field("flipVertical", &LayoutTextFrame::flipVertical)};
};

template <>
struct Fields<LayoutTextReflection> {
    static constexpr auto list = std::tuple{field("horizontal", &LayoutTextReflection::horizontal),
                                            field("vertical", &LayoutTextReflection::vertical)};
};

template <>
struct Fields<LayoutImageCrop> {
    static constexpr auto list =
        std::tuple{field("top", &LayoutImageCrop::top), field("left", &LayoutImageCrop::left),
                   field("bottom", &LayoutImageCrop::bottom), field("right", &LayoutImageCrop::right)};
};

template <>
struct Fields<LayoutTable> {
    static constexpr auto list = std::tuple{
        field("id", &LayoutTable::id),
        field("width", &LayoutTable::width),
        field("rowHeights", &LayoutTable::rowHeights),
        field("originTransform", &LayoutTable::originTransform),
        field("rotation", &LayoutTable::rotation),
        field("flipHorizontal", &LayoutTable::flipHorizontal),
        field("flipVertical", &LayoutTable::flipVertical),
    };
};

template <>
struct Fields<LayoutTableCell> {
    static constexpr auto list =
        std::tuple{field("tableID", &LayoutTableCell::tableID), field("row", &LayoutTableCell::row),
                   field("rowSpan", &LayoutTableCell::rowSpan), field("columnOffset", &LayoutTableCell::columnOffset)};
};

template <>
struct Fields<LayoutChartAxisStyle> {
    static constexpr auto list = std::tuple{field("orientation", &LayoutChartAxisStyle::orientation),
                                            field("majorUnit", &LayoutChartAxisStyle::majorUnit),
                                            field("numberFormat", &LayoutChartAxisStyle::numberFormat)};
};

template <>
struct Fields<LayoutChartMarker> {
    static constexpr auto list =
        std::tuple{field("symbol", &LayoutChartMarker::symbol), field("size", &LayoutChartMarker::size)};
};

template <>
struct Fields<LayoutChartDataLabels> {
    static constexpr auto list = std::tuple{
        field("showValue", &LayoutChartDataLabels::showValue),
        field("showCategoryName", &LayoutChartDataLabels::showCategoryName),
        field("showPercentage", &LayoutChartDataLabels::showPercentage),
        field("position", &LayoutChartDataLabels::position),
        field("numberFormat", &LayoutChartDataLabels::numberFormat),
        field("separator", &LayoutChartDataLabels::separator),
    };
};

template <>
struct Fields<LayoutChartPoint> {
    static constexpr auto list = std::tuple{
        field("index", &LayoutChartPoint::index), field("value", &LayoutChartPoint::value),
        field("label", &LayoutChartPoint::label), field("xValue", &LayoutChartPoint::xValue),
        field("color", &LayoutChartPoint::color), field("invertIfNegative", &LayoutChartPoint::invertIfNegative),
    };
};

template <>
struct Fields<LayoutChartSeries> {
    static constexpr auto list = std::tuple{
        field("name", &LayoutChartSeries::name),
        field("color", &LayoutChartSeries::color),
        field("points", &LayoutChartSeries::points),
        field("kind", &LayoutChartSeries::kind),
        field("line", &LayoutChartSeries::line),
        field("lineVisible", &LayoutChartSeries::lineVisible),
        field("marker", &LayoutChartSeries::marker),
        field("invertIfNegative", &LayoutChartSeries::invertIfNegative),
        field("negativeStroke", &LayoutChartSeries::negativeStroke),
        field("dataLabels", &LayoutChartSeries::dataLabels),
    };
};

template <>
struct Fields<LayoutChart> {
    static constexpr auto list = std::tuple{
        field("kind", &LayoutChart::kind),
        field("horizontal", &LayoutChart::horizontal),
        field("series", &LayoutChart::series),
        field("title", &LayoutChart::title),
        field("showLegend", &LayoutChart::showLegend),
        field("showCategoryAxis", &LayoutChart::showCategoryAxis),
        field("showValueAxis", &LayoutChart::showValueAxis),
        field("minimum", &LayoutChart::minimum),
        field("maximum", &LayoutChart::maximum),
        field("categoryCount", &LayoutChart::categoryCount),
        field("grouping", &LayoutChart::grouping),
        field("holeSize", &LayoutChart::holeSize),
        field("xMinimum", &LayoutChart::xMinimum),
        field("xMaximum", &LayoutChart::xMaximum),
        field("scatterStyle", &LayoutChart::scatterStyle),
        field("categoryAxisStyle", &LayoutChart::categoryAxisStyle),
        field("valueAxisStyle", &LayoutChart::valueAxisStyle),
        field("xAxisStyle", &LayoutChart::xAxisStyle),
        field("gapWidth", &LayoutChart::gapWidth),
        field("overlap", &LayoutChart::overlap),
        field("legendPosition", &LayoutChart::legendPosition),
    };
};

template <>
struct Fields<LayoutContent::Shape> {
    static constexpr auto list = std::tuple{field("_0", &LayoutContent::Shape::shape)};
};
template <>
struct Fields<LayoutContent::Image> {
    static constexpr auto list = std::tuple{field("assetID", &LayoutContent::Image::assetID),
                                            field("alternativeText", &LayoutContent::Image::alternativeText)};
};
template <>
struct Fields<LayoutContent::Unsupported> {
    static constexpr auto list = std::tuple{field("_0", &LayoutContent::Unsupported::label)};
};
template <>
struct Fields<LayoutContent::Paths> {
    static constexpr auto list = std::tuple{field("_0", &LayoutContent::Paths::paths)};
};
template <>
struct Fields<LayoutContent::Chart> {
    static constexpr auto list = std::tuple{field("_0", &LayoutContent::Chart::chart)};
};
template <>
struct Cases<LayoutContent> {
    static constexpr auto list = std::tuple{Case<LayoutContent::Shape>{"shape"}, Case<LayoutContent::Image>{"image"},
                                            Case<LayoutContent::Unsupported>{"unsupported"},
                                            Case<LayoutContent::Paths>{"paths"}, Case<LayoutContent::Chart>{"chart"}};
};

template <>
struct Fields<LayoutNode> {
    static constexpr auto list = std::tuple{
        field("imageFallbackAssetID", &LayoutNode::imageFallbackAssetID),
        field("id", &LayoutNode::id),
        field("sourceElementID", &LayoutNode::sourceElementID),
        field("name", &LayoutNode::name),
        field("size", &LayoutNode::size),
        field("transform", &LayoutNode::transform),
        field("content", &LayoutNode::content),
        field("fill", &LayoutNode::fill),
        field("stroke", &LayoutNode::stroke),
        field("text", &LayoutNode::text),
        field("shadow", &LayoutNode::shadow),
        field("imageCrop", &LayoutNode::imageCrop),
        field("tableCell", &LayoutNode::tableCell),
        field("textFrame", &LayoutNode::textFrame),
        field("textReflection", &LayoutNode::textReflection),
        field("textScale", &LayoutNode::textScale),
        field("gradient", &LayoutNode::gradient),
    };
};

template <>
struct Fields<LayoutNotice> {
    static constexpr auto list =
        std::tuple{field("code", &LayoutNotice::code), field("message", &LayoutNotice::message),
                   field("slideID", &LayoutNotice::slideID), field("elementID", &LayoutNotice::elementID)};
};

template <>
struct Fields<LayoutSlide> {
    static constexpr auto list = std::tuple{
        field("id", &LayoutSlide::id),
        field("name", &LayoutSlide::name),
        field("size", &LayoutSlide::size),
        field("background", &LayoutSlide::background),
        field("isHidden", &LayoutSlide::isHidden),
        field("nodes", &LayoutSlide::nodes),
        field("notes", &LayoutSlide::notes),
        field("extractedText", &LayoutSlide::extractedText),
        field("notices", &LayoutSlide::notices),
        field("tables", &LayoutSlide::tables),
        field("backgroundGradient", &LayoutSlide::backgroundGradient),
    };
};

template <>
struct Fields<LayoutDocument> {
    static constexpr auto list = std::tuple{
        field("schemaVersion", &LayoutDocument::schemaVersion),
        field("title", &LayoutDocument::title),
        field("slides", &LayoutDocument::slides),
        field("assets", &LayoutDocument::assets),
        field("notices", &LayoutDocument::notices),
    };
};

template <>
struct Fields<ArchivedPresentationSource> {
    static constexpr auto list = std::tuple{field("fileName", &ArchivedPresentationSource::fileName),
                                            field("mediaType", &ArchivedPresentationSource::mediaType),
                                            field("data", &ArchivedPresentationSource::data)};
};

template <>
struct Fields<ArchivedSourceElement> {
    static constexpr auto list = std::tuple{
        field("id", &ArchivedSourceElement::id),
        field("name", &ArchivedSourceElement::name),
        field("kind", &ArchivedSourceElement::kind),
        field("isTextBox", &ArchivedSourceElement::isTextBox),
        field("children", &ArchivedSourceElement::children),
    };
};

template <>
struct Fields<ArchivedSourceSlide> {
    static constexpr auto list = std::tuple{
        field("id", &ArchivedSourceSlide::id),
        field("name", &ArchivedSourceSlide::name),
        field("layoutPart", &ArchivedSourceSlide::layoutPart),
        field("elements", &ArchivedSourceSlide::elements),
        field("propertiesJSON", &ArchivedSourceSlide::propertiesJSON),
    };
};

template <>
struct Fields<PresentationArchive> {
    static constexpr auto list = std::tuple{
        field("format", &PresentationArchive::format),
        field("formatVersion", &PresentationArchive::formatVersion),
        field("layout", &PresentationArchive::layout),
        field("source", &PresentationArchive::source),
        field("sourceSlides", &PresentationArchive::sourceSlides),
    };
};

}  // namespace Orvessa::PresentationModel::Coding
