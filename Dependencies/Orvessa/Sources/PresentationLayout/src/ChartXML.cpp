// Raw chart XML is parsed with the platform's XML parser into a small tree;
// the inheritance code's own XML element will take its place.
#include "ChartXML.hpp"

#include <array>
#include <cmath>
#include <limits>

#include <Orvessa/PresentationModel/ChartGeometry.hpp>
#include <Platform/Numbers.hpp>
#include <Platform/XML.hpp>
#include <SlideCore/NS.hpp>

namespace Orvessa::PresentationLayout {

namespace PM = PresentationModel;

const std::string* ChartXMLElement::attribute(std::string_view localName) const {
    const auto found = attributes.find(std::string(localName));
    return found == attributes.end() ? nullptr : &found->second;
}

namespace ChartXML {
namespace {

constexpr std::string_view chartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr std::string_view strictChartNamespace = "http://purl.oclc.org/ooxml/drawingml/chart";
constexpr std::size_t maxDepth = 128;

[[noreturn]] void refuse() {
    throw PM::ChartGeometryError::invalid();
}

class TreeBuilder : public Platform::XMLHandler {
public:
    std::optional<ChartXMLElement> root;

    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        auto [uri, local] = Platform::splitNamespacedName(name);
        ChartXMLElement element{std::string(local), std::string(uri), {}, {}, {}};
        for (const auto& attribute : attributes) {
            // Qualified attributes arrive as "URI local"; only unqualified ones are kept.
            if (attribute.name.find(' ') == std::string::npos)
                element.attributes.emplace(attribute.name, attribute.value);
        }
        open_.push_back(std::move(element));
    }

    void endElement(const std::string&) override {
        ChartXMLElement element = std::move(open_.back());
        open_.pop_back();
        if (open_.empty()) {
            root = std::move(element);
        } else {
            open_.back().children.push_back(std::move(element));
        }
    }

    void characters(std::string_view text) override {
        if (!open_.empty()) open_.back().text += text;
    }

private:
    std::vector<ChartXMLElement> open_;
};

// A percentage as DrawingML writes it: "50%" or thousandths of a percent.
std::optional<double> percentage(const std::string* text) {
    if (!text) return std::nullopt;
    std::string_view value = *text;
    const bool sign = value.ends_with('%');
    if (sign) value.remove_suffix(1);
    const auto number = Platform::parseDouble(value);
    if (!number) return std::nullopt;
    const double result = sign ? *number / 100 : *number / 100000;
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

std::optional<SlideCore::ColorBase> colorBase(const ChartXMLElement& color) {
    const std::string* val = color.attribute("val");
    if (color.name == "srgbClr") return val ? std::optional(SlideCore::ColorBase::sRGB(*val)) : std::nullopt;
    if (color.name == "schemeClr") return val ? std::optional(SlideCore::ColorBase::scheme(*val)) : std::nullopt;
    if (color.name == "prstClr") return val ? std::optional(SlideCore::ColorBase::preset(*val)) : std::nullopt;
    if (color.name == "sysClr") {
        const std::string* last = color.attribute("lastClr");
        return SlideCore::ColorBase::system(val ? *val : std::string(),
                                            last ? std::optional<SlideCore::CanonicalText>(*last) : std::nullopt);
    }
    if (color.name == "scrgbClr") {
        const auto r = percentage(color.attribute("r"));
        const auto g = percentage(color.attribute("g"));
        const auto b = percentage(color.attribute("b"));
        if (!r || !g || !b) return std::nullopt;
        return SlideCore::ColorBase::scRGB(*r, *g, *b);
    }
    // hslClr
    const std::string* hueText = color.attribute("hue");
    const auto hue = hueText ? Platform::parseDouble(*hueText) : std::nullopt;
    const auto saturation = percentage(color.attribute("sat"));
    const auto luminance = percentage(color.attribute("lum"));
    if (!hue || !saturation || !luminance) return std::nullopt;
    return SlideCore::ColorBase::hsl(*hue / 60000, *saturation, *luminance);
}

}  // namespace

ChartXMLElement parse(std::string_view xml) {
    TreeBuilder builder;
    Platform::parseXML(xml, builder, {.processNamespaces = true, .maxDepth = maxDepth});
    if (!builder.root) throw Platform::XMLParseError("no root element", 1, 1);
    return std::move(*builder.root);
}

bool isChartNamespace(std::string_view uri) {
    return uri == chartNamespace || uri == strictChartNamespace;
}

bool isDrawingNamespace(std::string_view uri) {
    return uri == SlideCore::NS::a || uri == SlideCore::NS::strictA;
}

const ChartXMLElement* child(const ChartXMLElement* node, std::string_view name) {
    if (!node) return nullptr;
    for (const auto& element : node->children) {
        if (element.name == name && isChartNamespace(element.namespaceURI)) return &element;
    }
    return nullptr;
}

const ChartXMLElement* drawingChild(const ChartXMLElement* node, std::string_view name) {
    if (!node) return nullptr;
    for (const auto& element : node->children) {
        if (element.name == name && SlideCore::NS::isPresentationOrDrawing(element.namespaceURI)) return &element;
    }
    return nullptr;
}

std::optional<bool> boolean(const ChartXMLElement* node) {
    if (!node) return std::nullopt;
    const std::string* val = node->attribute("val");
    if (!val || *val == "1" || *val == "true") return true;
    if (*val == "0" || *val == "false") return false;
    refuse();
}

std::optional<double> number(const ChartXMLElement* node, double low, double high) {
    if (!node) return std::nullopt;
    const std::string* val = node->attribute("val");
    if (!val) refuse();
    const auto value = Platform::parseDouble(*val);
    if (!value || !std::isfinite(*value) || *value < low || *value > high) refuse();
    return value;
}

std::optional<SlideCore::Color> colorValue(const ChartXMLElement* fill) {
    if (!fill) return std::nullopt;
    static constexpr std::array<std::string_view, 6> colorNames{"srgbClr", "scrgbClr",  "hslClr",
                                                                "sysClr",  "schemeClr", "prstClr"};
    for (const auto& element : fill->children) {
        if (!isDrawingNamespace(element.namespaceURI)) continue;
        if (std::find(colorNames.begin(), colorNames.end(), element.name) == colorNames.end()) continue;
        auto base = colorBase(element);
        if (!base) return std::nullopt;
        SlideCore::ColorValue value{std::move(*base), {}};
        for (const auto& transform : element.children) {
            const std::string* val = transform.attribute("val");
            value.transforms.push_back({transform.name,
                                        val ? std::optional<SlideCore::CanonicalText>(*val) : std::nullopt,
                                        transform.namespaceURI});
        }
        return SlideCore::Color::value(std::move(value));
    }
    return std::nullopt;
}

std::optional<PM::LayoutChartDataLabels> dataLabels(const ChartXMLElement* node,
                                                    const std::optional<PM::LayoutChartDataLabels>& inherited,
                                                    const Report& report) {
    if (!node) return inherited;
    PM::LayoutChartDataLabels labels = inherited.value_or(
        PM::LayoutChartDataLabels{.showValue = false, .showCategoryName = false, .showPercentage = false});
    const ChartXMLElement* dLbls = child(node, "dLbls");
    if (!dLbls) return labels;
    if (auto flag = boolean(child(dLbls, "showVal"))) labels.showValue = flag;
    if (auto flag = boolean(child(dLbls, "showCatName"))) labels.showCategoryName = flag;
    if (auto flag = boolean(child(dLbls, "showPercent"))) labels.showPercentage = flag;
    if (const ChartXMLElement* position = child(dLbls, "dLblPos")) {
        if (const std::string* val = position->attribute("val")) labels.position = *val;
    }
    if (const ChartXMLElement* format = child(dLbls, "numFmt")) {
        if (const std::string* code = format->attribute("formatCode")) labels.numberFormat = *code;
    }
    if (const ChartXMLElement* separator = child(dLbls, "separator")) labels.separator = separator->text;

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

    if (boolean(child(dLbls, "delete")).value_or(false)) {
        labels.showValue = labels.showCategoryName = labels.showPercentage = false;
    }
    return labels;
}

std::optional<PM::LayoutChartAxisStyle> axisStyle(const SlideCore::ChartAxis* axis) {
    if (!axis) return std::nullopt;
    PM::LayoutChartAxisStyle style{.orientation = "minMax"};
    if (axis->numberFormat) style.numberFormat = axis->numberFormat->str();
    if (axis->rawXML.empty()) return style;
    const ChartXMLElement xml = parse(axis->rawXML.str());
    if (const ChartXMLElement* orientation = child(child(&xml, "scaling"), "orientation")) {
        if (const std::string* val = orientation->attribute("val")) {
            if (*val != "minMax" && *val != "maxMin") refuse();
            style.orientation = *val;
        }
    }
    style.majorUnit = number(child(&xml, "majorUnit"), std::numeric_limits<double>::min(), 1e100);
    return style;
}

}  // namespace ChartXML

}  // namespace Orvessa::PresentationLayout
