/*
 * Reads the raw chart XML into layout values, combining lookup in the two chart namespaces with
 * typed readers for flags, numbers, colours, labels and axes. Lookups accept a null node and
 * return null, so a missing element flows through nested calls as "no value". A value that is
 * present but not acceptable to the flag, number or orientation checks throws instead, through one
 * shared helper. Colours are more lenient, and an unreadable one is simply absent. Nothing is kept
 * between calls.
 */
#include "ChartXML.hpp"

#include <array>
#include <cmath>
#include <limits>

#include <Orvessa/PresentationModel/ChartGeometry.hpp>
#include <Platform/Numbers.hpp>

#include "DecimalPercentage.hpp"

namespace Orvessa::PresentationLayout {

namespace PM = PresentationModel;

namespace ChartXML {
namespace {

constexpr std::string_view chartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr std::string_view strictChartNamespace = "http://purl.oclc.org/ooxml/drawingml/chart";

// Being noreturn lets the readers below end on a refusal without returning a value.
[[noreturn]] void refuse() {
    throw PM::ChartGeometryError::invalid();
}

std::optional<double> percentage(const std::string* text) {
    return text ? decimalPercentage(*text) : std::nullopt;
}

// Expects a name already matched by colorValue, because any name not tested here is read as
// hslClr. An unreadable component gives no colour rather than an error.
std::optional<SlideCore::ColorBase> colorBase(const InheritanceXML& color) {
    const std::string* val = color.attr("val");
    if (color.name == "srgbClr") return val ? std::optional(SlideCore::ColorBase::sRGB(*val)) : std::nullopt;
    if (color.name == "schemeClr") return val ? std::optional(SlideCore::ColorBase::scheme(*val)) : std::nullopt;
    if (color.name == "prstClr") return val ? std::optional(SlideCore::ColorBase::preset(*val)) : std::nullopt;
    if (color.name == "sysClr") {
        const std::string* last = color.attr("lastClr");
        // A system colour is accepted even without "val", which then becomes an empty name;
        // "lastClr" is handed on when present.
        return SlideCore::ColorBase::system(val ? *val : std::string(),
                                            last ? std::optional<SlideCore::CanonicalText>(*last) : std::nullopt);
    }
    if (color.name == "scrgbClr") {
        const auto r = percentage(color.attr("r"));
        const auto g = percentage(color.attr("g"));
        const auto b = percentage(color.attr("b"));
        if (!r || !g || !b) return std::nullopt;
        return SlideCore::ColorBase::scRGB(*r, *g, *b);
    }
    // hslClr
    const std::string* hueText = color.attr("hue");
    // Hue is in 60000ths of a degree while the other two are percentages: hue 7200000 becomes 120,
    // and sat "50000" becomes 0.5.
    const auto hue = hueText ? Platform::parseDouble(*hueText) : std::nullopt;
    const auto saturation = percentage(color.attr("sat"));
    const auto luminance = percentage(color.attr("lum"));
    if (!hue || !saturation || !luminance) return std::nullopt;
    return SlideCore::ColorBase::hsl(*hue / 60000, *saturation, *luminance);
}

}  // namespace

bool isChartNamespace(std::string_view uri) {
    return uri == chartNamespace || uri == strictChartNamespace;
}

// Taking and returning null lets callers nest lookups, as axisStyle does for scaling and
// orientation. The result points into the node's own children, so it must not outlive the tree.
const InheritanceXML* child(const InheritanceXML* node, std::string_view name) {
    if (!node) return nullptr;
    for (const auto& element : node->children) {
        if (element.name == name && isChartNamespace(element.namespaceURI)) return &element;
    }
    return nullptr;
}

std::optional<bool> boolean(const InheritanceXML* node) {
    if (!node) return std::nullopt;
    const std::string* val = node->attr("val");
    // An element without "val" counts as true, so a bare flag element switches its option on.
    if (!val || *val == "1" || *val == "true") return true;
    if (*val == "0" || *val == "false") return false;
    refuse();
}

std::optional<double> number(const InheritanceXML* node, double low, double high) {
    if (!node) return std::nullopt;
    const std::string* val = node->attr("val");
    if (!val) refuse();
    const auto value = Platform::parseDouble(*val);
    // The finiteness test is needed besides the range, since NaN compares false with both bounds
    // and would otherwise be accepted.
    if (!value || !std::isfinite(*value) || *value < low || *value > high) refuse();
    return value;
}

std::optional<SlideCore::Color> colorValue(const InheritanceXML* fill) {
    if (!fill) return std::nullopt;
    static constexpr std::array<std::string_view, 6> colorNames{"srgbClr", "scrgbClr",  "hslClr",
                                                                "sysClr",  "schemeClr", "prstClr"};
    for (const auto& element : fill->children) {
        if (!InheritanceXML::isDrawing(element.namespaceURI)) continue;
        if (std::find(colorNames.begin(), colorNames.end(), element.name) == colorNames.end()) continue;
        auto base = colorBase(element);
        // The first recognised colour element decides. When its base cannot be read the result is
        // none, and later siblings are not tried.
        if (!base) return std::nullopt;
        SlideCore::ColorValue value{std::move(*base), {}};
        // Transforms keep their document order and namespace, because their effect can depend on
        // the order in which they are applied.
        for (const auto& transform : element.children) {
            const std::string* val = transform.attr("val");
            value.transforms.push_back({transform.name,
                                        val ? std::optional<SlideCore::CanonicalText>(*val) : std::nullopt,
                                        transform.namespaceURI});
        }
        return SlideCore::Color::value(std::move(value));
    }
    return std::nullopt;
}

// Layers one level of label settings over the level above. A null node passes the inherited value
// on, even when absent, while a node without "dLbls" always yields labels, with all three flags
// false if nothing was inherited.
std::optional<PM::LayoutChartDataLabels> dataLabels(const InheritanceXML* node,
                                                    const std::optional<PM::LayoutChartDataLabels>& inherited,
                                                    const Report& report) {
    if (!node) return inherited;
    PM::LayoutChartDataLabels labels = inherited.value_or(
        PM::LayoutChartDataLabels{.showValue = false, .showCategoryName = false, .showPercentage = false});
    const InheritanceXML* dLbls = child(node, "dLbls");
    if (!dLbls) return labels;
    // Only elements that are present overwrite a setting. With showValue inherited as true and
    // only showPercent "1" here, the result shows both value and percentage.
    if (auto flag = boolean(child(dLbls, "showVal"))) labels.showValue = flag;
    if (auto flag = boolean(child(dLbls, "showCatName"))) labels.showCategoryName = flag;
    if (auto flag = boolean(child(dLbls, "showPercent"))) labels.showPercentage = flag;
    if (const InheritanceXML* position = child(dLbls, "dLblPos")) {
        if (const std::string* val = position->attr("val")) labels.position = *val;
    }
    if (const InheritanceXML* format = child(dLbls, "numFmt")) {
        if (const std::string* code = format->attr("formatCode")) labels.numberFormat = *code;
    }
    if (const InheritanceXML* separator = child(dLbls, "separator")) labels.separator = separator->text;

    // Label features with no field in the result are gathered into one flag, so a "dLbls" element
    // causes at most one notice however many of them it uses.
    bool approximated = false;
    for (std::string_view flag : {"showSerName", "showLegendKey", "showLeaderLines"}) {
        if (boolean(child(dLbls, flag)).value_or(false)) {
            approximated = true;
            break;
        }
    }
    if (!approximated) {
        for (std::string_view name : {"dLbl", "txPr", "spPr", "leaderLines"})
            approximated |= child(dLbls, name) != nullptr;
    }
    if (approximated) report("個別データラベル・系列名・凡例キー・装飾文字・引出し線は基本ラベルで近似します。");

    // Applied last so that a deletion overrides both the inherited flags and those just read.
    // Position, number format and separator stay set, and a lower level that inherits them can
    // switch its flags on again.
    if (boolean(child(dLbls, "delete")).value_or(false)) {
        labels.showValue = labels.showCategoryName = labels.showPercentage = false;
    }
    return labels;
}

// No axis gives no style. An axis without raw XML still gets the "minMax" orientation and the
// number format held by the model.
std::optional<PM::LayoutChartAxisStyle> axisStyle(const SlideCore::ChartAxis* axis, const std::string& part) {
    if (!axis) return std::nullopt;
    PM::LayoutChartAxisStyle style{.orientation = "minMax"};
    if (axis->numberFormat) style.numberFormat = axis->numberFormat->str();
    if (axis->rawXML.empty()) return style;
    // The parsed tree is held here for the rest of the function because the child pointers below
    // point into it.
    const auto xml = InheritanceXML::parse(axis->rawXML.str(), part);
    if (const InheritanceXML* orientation = child(child(xml.get(), "scaling"), "orientation")) {
        if (const std::string* val = orientation->attr("val")) {
            if (*val != "minMax" && *val != "maxMin") refuse();
            style.orientation = *val;
        }
    }
    // The lower bound is the smallest positive normal double, so a major unit of zero or below
    // throws; an absent element leaves the unit unset.
    style.majorUnit = number(child(xml.get(), "majorUnit"), std::numeric_limits<double>::min(), 1e100);
    return style;
}

}  // namespace ChartXML

}  // namespace Orvessa::PresentationLayout
