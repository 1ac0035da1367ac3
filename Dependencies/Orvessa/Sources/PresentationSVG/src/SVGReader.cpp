#include "SVGReader.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <Platform/Text.hpp>
#include <Platform/UTF8.hpp>

#include "SVGNumbers.hpp"
#include "SVGPaint.hpp"
#include "SVGShapeGeometry.hpp"
#include "SVGTransform.hpp"

namespace Orvessa::PresentationSVG {
namespace {

using PresentationModel::LayoutColor;
using PresentationModel::LayoutContent;
using PresentationModel::LayoutFillRule;
using PresentationModel::LayoutLineCap;
using PresentationModel::LayoutLineJoin;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutStroke;
using PresentationModel::LayoutStrokeSource;
using PresentationModel::LayoutTransform;

constexpr std::string_view svgNamespace = "http://www.w3.org/2000/svg";
constexpr double transformEntryLimit = 1e12;
constexpr double rootWidthReference = 300;
constexpr double rootHeightReference = 150;
constexpr double rootSizeLimit = 1e7;

constexpr std::array<std::string_view, 13> presentationProperties{
    "fill",      "stroke",       "color",          "fill-opacity",    "stroke-opacity",
    "fill-rule", "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-dasharray",
    "opacity",   "display",      "visibility",
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> rootDefaults{{
    {"fill", "black"},
    {"stroke", "none"},
    {"color", "black"},
    {"stroke-width", "1"},
    {"fill-opacity", "1"},
    {"stroke-opacity", "1"},
    {"fill-rule", "nonzero"},
    {"stroke-linecap", "butt"},
    {"stroke-linejoin", "miter"},
}};

constexpr std::array<std::string_view, 3> containers{"svg", "g", "a"};
constexpr std::array<std::string_view, 7> shapes{"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
constexpr std::array<std::string_view, 4> silentlySkipped{"title", "desc", "metadata", "defs"};
constexpr std::array<std::string_view, 9> effectAttributes{
    "filter",        "mask",         "clip-path",  "stroke-dashoffset", "stroke-miterlimit",
    "vector-effect", "marker-start", "marker-mid", "marker-end",
};

constexpr std::array<std::string_view, 9> alignments{
    "xMinYMin", "xMidYMin", "xMaxYMin", "xMinYMid", "xMidYMid", "xMaxYMid", "xMinYMax", "xMidYMax", "xMaxYMax",
};

struct Notices {
    static constexpr const char* processingInstructionStart = "SVGの処理命令（";
    static constexpr const char* processingInstructionEnd = "）は実行・取得しません。";
    static constexpr const char* eventAttribute = "SVGのイベント属性は実行しません。輪郭だけを描画します。";
    static constexpr const char* foreignNamespace = "SVG以外の名前空間の要素は描画しません。";
    static constexpr const char* nestedSVG =
        "入れ子のSVG viewport・クリッピングは未対応のため、この要素を描画しません。";
    static constexpr const char* groupOpacity =
        "SVGのグループ透明度は各要素の透明度で近似するため、重なる部分の濃度に差が残ります。";
    static constexpr const char* cssClass =
        "SVGのCSS class・外部スタイルは未対応です。inline styleと属性を使用します。";
    static constexpr const char* slice = "SVGのsliceによるviewport外のクリッピングは描画先の画像枠で行います。";
    static constexpr const char* elementOpacity =
        "SVGの要素透明度は塗りと線へ個別に適用するため、重なる部分の濃度に差が残ります。";
    static std::string unsupportedStyle(std::string_view name) {
        return "SVGの未対応スタイル（" + std::string(name) + "）は適用しません。";
    }
    static std::string unsupportedEffect(std::string_view name) {
        return "SVGの" + std::string(name) + "は未対応のため、効果を省いた輪郭で代替します。";
    }
    static std::string unsupportedElement(std::string_view name) {
        return "SVGの未対応要素（" + std::string(name) + "）は描画しません。";
    }
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

const std::string* attribute(const Platform::XMLAttributes& attributes, std::string_view name) {
    return Platform::findAttribute(attributes, name);
}

/// The style value, or none when the property was never set.
const std::string* property(const std::map<std::string, std::string, std::less<>>& style, std::string_view name) {
    const auto found = style.find(name);
    return found == style.end() ? nullptr : &found->second;
}

std::string_view propertyOr(const std::map<std::string, std::string, std::less<>>& style, std::string_view name,
                            std::string_view fallback) {
    const std::string* value = property(style, name);
    return value ? std::string_view(*value) : fallback;
}

bool isPlaceable(const LayoutTransform& t) {
    for (const double entry : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        if (!(std::fabs(entry) <= transformEntryLimit)) return false;
    }
    return true;
}

std::vector<std::string_view> whiteSpaceSeparated(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (std::size_t offset = 0; offset <= text.size();) {
        const bool atEnd = offset == text.size();
        const Platform::UTF8::Decoded decoded =
            atEnd ? Platform::UTF8::Decoded{U' ', 1, true} : Platform::UTF8::decodeScalar(text, offset);
        if (isWhiteSpaceOrLineBreak(decoded.scalar)) {
            if (offset > start) tokens.push_back(text.substr(start, offset - start));
            start = offset + decoded.length;
        }
        offset += decoded.length;
    }
    return tokens;
}

bool hasEventAttribute(const Platform::XMLAttributes& attributes) {
    return std::any_of(attributes.begin(), attributes.end(), [](const Platform::XMLAttribute& attribute) {
        return Platform::asciiLowercased(Platform::splitNamespacedName(attribute.name).second).starts_with("on");
    });
}

LayoutLineCap lineCap(std::string_view value) {
    if (value == "butt") return LayoutLineCap::flat;
    if (value == "round") return LayoutLineCap::round;
    if (value == "square") return LayoutLineCap::square;
    throw SVGImageError::invalidGeometry("stroke-linecap");
}

LayoutLineJoin lineJoin(std::string_view value) {
    if (value == "round") return LayoutLineJoin::round;
    if (value == "bevel") return LayoutLineJoin::bevel;
    if (value == "miter") return LayoutLineJoin::miter;
    throw SVGImageError::invalidGeometry("stroke-linejoin");
}

LayoutFillRule fillRule(std::string_view value) {
    if (value == "evenodd") return LayoutFillRule::evenodd;
    if (value == "nonzero") return LayoutFillRule::nonzero;
    throw SVGImageError::invalidGeometry("fill-rule");
}

/// Dash and gap lengths in user units, doubled when odd; empty for a solid line.
std::vector<double> dashes(const std::string* value) {
    if (value == nullptr || *value == "none") return {};
    std::vector<double> list = SVGNumbers::list(*value);
    if (list.empty() || std::any_of(list.begin(), list.end(), [](double entry) { return entry < 0; })) {
        throw SVGImageError::invalidGeometry("stroke-dasharray");
    }
    if (list.size() % 2 != 0) list.insert(list.end(), list.begin(), list.end());
    double sum = 0;
    for (const double entry : list) sum += entry;
    if (sum == 0) list.clear();
    return list;
}

}  // namespace

SVGReader::Context SVGReader::rootParent() const {
    Context context;
    for (const auto& [name, value] : rootDefaults) context.style.emplace(name, value);
    return context;
}

void SVGReader::processingInstruction(std::string_view target, std::string_view) {
    if (target == "xml") return;
    notices_.add(Notices::processingInstructionStart + std::string(target) + Notices::processingInstructionEnd, true);
}

void SVGReader::endElement(const std::string&) {
    if (!stack_.empty()) stack_.pop_back();
}

void SVGReader::startElement(const std::string& name, const Platform::XMLAttributes& attributes) {
    ++elements_;
    if (elements_ > options_.maxElements || static_cast<std::int64_t>(stack_.size()) >= options_.maxDepth) {
        throw SVGImageError::limitExceeded("要素数または深度");
    }
    const auto [namespaceURI, localName] = Platform::splitNamespacedName(name);
    if (stack_.empty() && localName != "svg") throw SVGImageError::invalidXML();
    if (hasEventAttribute(attributes)) notices_.add(Notices::eventAttribute, true);
    Context parent = stack_.empty() ? rootParent() : stack_.back();
    if (!namespaceURI.empty() && namespaceURI != svgNamespace) {
        notices_.add(Notices::foreignNamespace, true);
        parent.skip = true;
        stack_.push_back(std::move(parent));
        return;
    }
    if (parent.skip) {
        stack_.push_back(std::move(parent));
        return;
    }
    if (!stack_.empty() && localName == "svg") {
        notices_.add(Notices::nestedSVG, true);
        parent.skip = true;
        stack_.push_back(std::move(parent));
        return;
    }
    if (stack_.empty()) parent.transform = sizeRoot(attributes);
    readElement(localName, attributes, std::move(parent));
}

void SVGReader::readElement(std::string_view localName, const Platform::XMLAttributes& attributes, Context context) {
    std::map<std::string, std::string, std::less<>> own;
    for (const std::string_view name : presentationProperties) {
        if (const std::string* value = attribute(attributes, name)) own[std::string(name)] = *value;
    }
    if (const std::string* style = attribute(attributes, "style")) {
        std::string_view rest = *style;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find(';'), rest.size());
            const std::string_view declaration = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            const std::size_t colon = declaration.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string_view property = trimmedWhiteSpace(declaration.substr(0, colon));
            const std::string_view value = trimmedWhiteSpace(declaration.substr(colon + 1));
            if (contains(presentationProperties, property)) {
                own[std::string(property)] = value;
            } else {
                notices_.add(Notices::unsupportedStyle(property), true);
            }
        }
    }
    const bool isContainer = contains(containers, localName);
    if (const auto opacity = own.find("opacity"); opacity != own.end()) {
        if (opacity->second != "inherit") {
            context.opacity *= SVGPaint::scalarOpacity(opacity->second);
            if (isContainer && context.opacity != 1) notices_.add(Notices::groupOpacity, true);
        }
        own.erase(opacity);
    }
    for (auto& [name, value] : own) {
        if (value != "inherit") context.style[name] = std::move(value);
    }
    bool skip = propertyOr(context.style, "display", "") == "none";
    if (const std::string* transform = attribute(attributes, "transform")) {
        context.transform = context.transform.multiplied(SVGTransform::parse(*transform));
    }
    if (!isPlaceable(context.transform)) throw SVGImageError::invalidGeometry("transform");
    for (const std::string_view name : effectAttributes) {
        const std::string* value = attribute(attributes, name);
        if (value && *value != "none" && *value != "0") notices_.add(Notices::unsupportedEffect(name), true);
    }
    if (attribute(attributes, "class")) notices_.add(Notices::cssClass, true);
    const bool isShape = contains(shapes, localName);
    if (contains(silentlySkipped, localName)) {
        skip = true;
    } else if (!isContainer && !isShape) {
        notices_.add(Notices::unsupportedElement(localName), true);
        skip = true;
    }
    context.skip = skip;
    stack_.push_back(context);
    if (skip || !isShape) return;
    const std::string_view visibility = propertyOr(context.style, "visibility", "");
    if (visibility == "hidden" || visibility == "collapse") return;
    addShape(localName, attributes, context);
}

PresentationModel::LayoutTransform SVGReader::sizeRoot(const Platform::XMLAttributes& attributes) {
    std::optional<std::vector<double>> viewBox;
    if (const std::string* text = attribute(attributes, "viewBox")) {
        viewBox = SVGNumbers::list(*text);
        if (viewBox->size() != 4 || !((*viewBox)[2] > 0) || !((*viewBox)[3] > 0)) {
            throw SVGImageError::invalidGeometry("viewBox");
        }
    }
    const double width = SVGShapeGeometry::length(attribute(attributes, "width"), rootWidthReference)
                             .value_or(viewBox ? (*viewBox)[2] : rootWidthReference);
    const double height = SVGShapeGeometry::length(attribute(attributes, "height"), rootHeightReference)
                              .value_or(viewBox ? (*viewBox)[3] : rootHeightReference);
    if (!(width > 0 && width <= rootSizeLimit) || !(height > 0 && height <= rootSizeLimit)) {
        throw SVGImageError::invalidGeometry("width/height");
    }
    size_ = PresentationModel::LayoutSize{width, height};
    if (!viewBox) {
        viewport_ = *size_;
        return LayoutTransform::identity;
    }
    viewport_ = {(*viewBox)[2], (*viewBox)[3]};
    const std::string* aspect = attribute(attributes, "preserveAspectRatio");
    return viewTransform(*viewBox, width, height, aspect ? *aspect : "xMidYMid meet");
}

LayoutTransform SVGReader::viewTransform(const std::vector<double>& viewBox, double width, double height,
                                         const std::string& aspect) {
    const double minX = viewBox[0];
    const double minY = viewBox[1];
    const double boxWidth = viewBox[2];
    const double boxHeight = viewBox[3];
    std::vector<std::string_view> tokens = whiteSpaceSeparated(aspect);
    std::erase(tokens, "defer");
    const std::string_view alignment = tokens.empty() ? "xMidYMid" : tokens.front();
    const double sx = width / boxWidth;
    const double sy = height / boxHeight;
    if (alignment == "none") return {sx, 0, 0, sy, -minX * sx, -minY * sy};
    const bool slice = tokens.size() == 2 && tokens[1] == "slice";
    if (!contains(alignments, alignment) || tokens.size() > 2 ||
        (tokens.size() == 2 && tokens[1] != "meet" && !slice)) {
        throw SVGImageError::invalidGeometry("preserveAspectRatio");
    }
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    if (slice) notices_.add(Notices::slice, false);
    const double fx = alignment.find("xMid") != std::string_view::npos   ? 0.5
                      : alignment.find("xMax") != std::string_view::npos ? 1
                                                                         : 0;
    const double fy = alignment.find("YMid") != std::string_view::npos   ? 0.5
                      : alignment.find("YMax") != std::string_view::npos ? 1
                                                                         : 0;
    return {s, 0, 0, s, -minX * s + (width - boxWidth * s) * fx, -minY * s + (height - boxHeight * s) * fy};
}

void SVGReader::addShape(std::string_view localName, const Platform::XMLAttributes& attributes,
                         const Context& context) {
    std::vector<LayoutPathCommand> outline =
        SVGShapeGeometry::outline(localName, attributes, viewport_, options_.maxCommands - commands_, notices_);
    commands_ += static_cast<std::int64_t>(outline.size());
    if (commands_ > options_.maxCommands) throw SVGImageError::limitExceeded("パス命令数");
    if (outline.empty()) return;

    const auto& style = context.style;
    const std::optional<LayoutColor> current =
        SVGPaint::paint(propertyOr(style, "color", "black"), LayoutColor::black, notices_);
    std::optional<LayoutColor> fill = SVGPaint::paint(propertyOr(style, "fill", "black"), current, notices_);
    std::optional<LayoutColor> strokePaint = SVGPaint::paint(propertyOr(style, "stroke", "none"), current, notices_);
    const double fillOpacity = SVGPaint::scalarOpacity(propertyOr(style, "fill-opacity", "1"));
    const double strokeOpacity = SVGPaint::scalarOpacity(propertyOr(style, "stroke-opacity", "1"));
    const double width =
        SVGShapeGeometry::length(property(style, "stroke-width"), SVGShapeGeometry::diagonalReference(viewport_))
            .value_or(1);
    if (width < 0) throw SVGImageError::invalidGeometry("stroke-width");
    const LayoutLineCap cap = lineCap(propertyOr(style, "stroke-linecap", "butt"));
    const LayoutLineJoin join = lineJoin(propertyOr(style, "stroke-linejoin", "miter"));
    std::vector<double> dash = dashes(property(style, "stroke-dasharray"));

    if (fill) fill->alpha = fill->alpha * fillOpacity * context.opacity;
    std::optional<LayoutStroke> stroke;
    if (strokePaint) {
        if (width > 0 && !dash.empty()) {
            double dashSum = 0;
            for (const double entry : dash) dashSum += entry;
            const double bound = SVGShapeGeometry::pathLengthBound(outline);
            const double pieces = (std::ceil(bound / dashSum) + 1) * static_cast<double>(dash.size() / 2);
            if (!std::isfinite(pieces) || pieces > static_cast<double>(options_.maxCommands) - dashPieces_) {
                throw SVGImageError::limitExceeded("破線区間数");
            }
            dashPieces_ += pieces;
        }
        strokePaint->alpha = strokePaint->alpha * strokeOpacity * context.opacity;
        if (fill && context.opacity != 1) notices_.add(Notices::elementOpacity, true);
        stroke = LayoutStroke{.color = *strokePaint,
                              .width = width,
                              .dash = std::move(dash),
                              .source = LayoutStrokeSource::svg,
                              .cap = cap,
                              .join = join};
    }
    const LayoutFillRule rule = fillRule(propertyOr(style, "fill-rule", "nonzero"));

    LayoutNode node;
    node.id = "svg-" + std::to_string(nodes_.size());
    const std::string* id = attribute(attributes, "id");
    node.sourceElementID = id ? *id : node.id;
    node.name = id ? *id : std::string(localName);
    node.size = viewport_;
    node.transform = context.transform;
    node.content = LayoutContent::paths({LayoutPath{
        .commands = std::move(outline), .fill = fill.has_value(), .stroke = stroke.has_value(), .fillRule = rule}});
    node.fill = fill;
    node.stroke = std::move(stroke);
    nodes_.push_back(std::move(node));
}

SVGImage SVGReader::image() && {
    if (!size_ || !stack_.empty()) throw SVGImageError::invalidXML();
    if (nodes_.empty()) throw SVGImageError::invalidGeometry("描画可能なSVG輪郭がありません");
    return SVGImage{*size_, std::move(nodes_), std::move(notices_.texts), notices_.requiresRasterFallback};
}

}  // namespace Orvessa::PresentationSVG
