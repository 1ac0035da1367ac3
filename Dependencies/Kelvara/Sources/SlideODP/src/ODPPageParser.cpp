// The page parser's reading of the page itself and of its drawing elements.
#include "ODPPageParser.hpp"

#include <cmath>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/PercentEncoding.hpp>
#include <SlideCore/SlideError.hpp>

#include "ODFNamespaces.hpp"

namespace SlideODP {

using namespace SlideCore;
using ODFNS::is;
using ODFNS::isParagraph;

namespace {

bool isShapeText(const MarkupNode& node) {
    return isParagraph(node) || is(node, ODFNS::text, "list");
}

std::optional<std::string> explicitIdentifier(const MarkupNode& node) {
    if (auto id = odf(node, ODFNS::xml, "id")) return id;
    return odf(node, ODFNS::draw, "id");
}

// The four attributes as points, or nothing when one is missing.
std::optional<std::array<double, 4>> lengths(const MarkupNode& node, std::array<std::string_view, 4> names) {
    std::array<std::optional<std::string>, 4> written;
    for (std::size_t index = 0; index < names.size(); ++index) {
        written[index] = odf(node, ODFNS::svg, names[index]);
        if (!written[index]) return std::nullopt;
    }
    std::array<double, 4> points{};
    for (std::size_t index = 0; index < names.size(); ++index) points[index] = ODF::length(*written[index]);
    return points;
}

// A package path as an image reference names it: no leading "/", no ".."
// segment. Anything else is no part of this package.
bool isInsidePackage(std::string_view path) {
    if (path.starts_with('/')) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

ODPPageParser::ODPPageParser(const PackageArchive& archive, const ODPStyleIndex& styles, const ReadOptions& options,
                             CanonicalText slideID, std::map<std::string, std::string> contentTypes)
    : archive_(archive),
      styles_(styles),
      options_(options),
      slideID_(std::move(slideID)),
      contentTypes_(std::move(contentTypes)) {}

void ODPPageParser::warn(SlideWarning::Code code, const std::string& element, const std::string& message,
                         const std::optional<CanonicalText>& elementID) {
    warnings.add(code, contentPart, element, message, std::nullopt, slideID_, elementID);
}

void ODPPageParser::reserveIdentifiers(const MarkupNode& node) {
    if (auto id = explicitIdentifier(node)) reservedIDs_.insert(std::move(*id));
    for (const MarkupNode::Pointer& child : node.children()) reserveIdentifiers(*child);
}

SlideReadResult ODPPageParser::read(const MarkupNode& page, const SlideDescriptor& descriptor) {
    reserveIdentifiers(page);
    std::vector<Element> elements;
    std::optional<TextBody> notes;
    for (const MarkupNode::Pointer& child : page.children()) {
        if (!is(*child, ODFNS::presentation, "notes")) {
            elements.push_back(element(*child));
        } else if (options_.includeNotes) {
            TextBody body;
            for (const MarkupNode::Pointer& item : child->descendants("p", ODFNS::text)) {
                body.paragraphs.push_back(paragraph(*item));
            }
            notes = std::move(body);
        } else {
            warn(SlideWarning::Code::notesOmitted, "notes", "ノート読取を省略しました。原本は保持します");
        }
    }
    Slide slide{
        .id = descriptor.id, .name = descriptor.name, .elements = std::move(elements), .notes = std::move(notes)};
    const std::optional<std::string> styleName = odf(page, ODFNS::draw, "style-name");
    const ODPResolvedStyle resolved =
        styles_.resolve(styleName, "drawing-page", contentPart, odf(page, ODFNS::draw, "master-page-name"), {});
    for (const std::string& entry : resolved.unresolved) {
        warn(SlideWarning::Code::uninterpretedFormatting, "page", "未解決ODP書式参照: " + entry);
    }
    const auto visibility = resolved.properties.find(ODFNS::key(ODFNS::presentation, "visibility"));
    slide.isHidden = visibility != resolved.properties.end() && visibility->second == "hidden";
    slide.background = fill(styles_.direct(styleName, "drawing-page"));
    if (!resolved.properties.empty()) {
        warn(SlideWarning::Code::uninterpretedFormatting, "page",
             "ページ書式は原本とstyle索引に保持します。モデル背景は直接値のみです");
    }
    return SlideReadResult(std::move(slide), warnings.result());
}

CanonicalText ODPPageParser::identifier(const MarkupNode& node) {
    if (auto id = explicitIdentifier(node)) return *id;
    std::string candidate = "odf-element-" + std::to_string(nextID_);
    while (reservedIDs_.contains(candidate) || ids_.contains(candidate)) candidate += "-generated";
    return candidate;
}

Element ODPPageParser::element(const MarkupNode& node) {
    Platform::checkCancellation();
    ++nextID_;
    const CanonicalText id = identifier(node);
    if (!ids_.insert(id.str()).second) throw SlideError::corruptedPackage("重複ODP element ID: " + id.str());
    const CanonicalText name = odf(node, ODFNS::draw, "name").value_or("");
    if (node.namespaceURI() != ODFNS::draw) return opaque(node, id, name, "未対応namespace/要素を原本に保持します");
    if (odf(node, ODFNS::draw, "transform")) {
        return opaque(node, id, name, "transform付き要素は未解釈として保持します");
    }
    const std::optional<std::string> styleName = odf(node, ODFNS::draw, "style-name");
    if (styleName) {
        const ODPResolvedStyle resolved = styles_.resolve(styleName, "graphic", contentPart, std::nullopt, {});
        if (!resolved.unresolved.empty()) {
            std::string entries;
            for (const std::string& entry : resolved.unresolved) entries += (entries.empty() ? "" : ", ") + entry;
            warn(SlideWarning::Code::uninterpretedFormatting, node.name(), "未解決style: " + entries, id);
        } else {
            warn(SlideWarning::Code::uninterpretedFormatting, node.name(),
                 "継承書式はstyle索引に保持します。モデルは直接値のみです", id);
        }
    }
    Element result{.id = id, .name = name};
    if (node.name() == "g") {
        result.kind = Element::Kind::group;
        for (const MarkupNode::Pointer& child : node.children()) result.children.push_back(element(*child));
        result.setRawXML(node.xml());
        return result;
    }
    const bool isLine = node.name() == "line" || node.name() == "connector";
    if (!isLine && node.name() != "rect" && node.name() != "ellipse" && node.name() != "frame") {
        return opaque(node, id, name, "未対応ODP図形/geometryを保持します");
    }
    if (isLine) {
        const auto ends = lengths(node, {"x1", "y1", "x2", "y2"});
        if (!ends) return opaque(node, id, name, "endpointを解決できない線を保持します");
        const auto [x1, y1, x2, y2] = *ends;
        result.frame = Rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
        result.kind = Element::Kind::connector;
        result.geometry = ShapeGeometry::line;
        result.flipHorizontal = x1 > x2;
        result.flipVertical = y1 > y2;
    } else {
        if (const auto box = lengths(node, {"x", "y", "width", "height"})) {
            const auto [x, y, width, height] = *box;
            if (width < 0 || height < 0) throw SlideError::corruptedPackage("負のODP図形寸法");
            result.frame = Rect{x, y, width, height};
        } else {
            warn(SlideWarning::Code::uninterpretedFormatting, node.name(), "図形位置/寸法は未解決です", id);
        }
        result.geometry = node.name() == "ellipse" ? ShapeGeometry::ellipse : ShapeGeometry::rectangle;
    }
    result.fill = fill(styles_.direct(styleName, "graphic"));
    if (node.name() == "frame") {
        std::vector<MarkupNode::Pointer> content;
        for (MarkupNode::Pointer& child : node.children()) {
            if (!is(*child, ODFNS::svg, "title") && !is(*child, ODFNS::svg, "desc"))
                content.push_back(std::move(child));
        }
        if (content.size() != 1) return opaque(node, id, name, "複数内容/空のframeを保持します");
        const MarkupNode& only = *content.front();
        if (is(only, ODFNS::draw, "image")) return image(node, only, std::move(result));
        if (is(only, ODFNS::draw, "text-box")) {
            result.isTextBox = true;
            result.text = text(only);
        } else if (is(only, ODFNS::table, "table")) {
            result.kind = Element::Kind::table;
            result.geometry.reset();
            result.table = table(only);
        } else {
            return opaque(node, id, name, "埋込object/未対応frameを保持します");
        }
    } else {
        shapeContent(node, result);
    }
    result.setRawXML(node.xml());
    return result;
}

void ODPPageParser::shapeContent(const MarkupNode& node, Element& element) {
    const auto children = node.children();
    if (std::any_of(children.begin(), children.end(), [](const auto& child) { return isShapeText(*child); })) {
        element.text = text(node);
    }
    for (const MarkupNode::Pointer& child : children) {
        if (isShapeText(*child)) continue;
        warn(SlideWarning::Code::unsupportedContent, child->name(), "未対応図形内容を原本に保持します", element.id);
    }
}

Element ODPPageParser::image(const MarkupNode& frame, const MarkupNode& picture, Element element) {
    const std::optional<std::string> reference = odf(picture, ODFNS::xlink, "href");
    if (!reference) throw SlideError::corruptedPackage("画像参照がありません");
    std::string_view path = *reference;
    if (path.find(':') != std::string_view::npos && !path.starts_with("./")) {
        return opaque(frame, element.id, element.name, "外部画像は取得せず保持します");
    }
    if (path.starts_with("./")) path.remove_prefix(2);
    const std::optional<std::string> decoded = SlideCore::PercentEncoding::decoded(path);
    if (!decoded) throw SlideError::corruptedPackage("画像URI escape不正");
    // An empty link (or "./" alone) names no part: it is as good as none.
    if (decoded->empty()) throw SlideError::corruptedPackage("画像参照がありません");
    if (!isInsidePackage(*decoded) || !archive_.entries().contains(CanonicalText(*decoded))) {
        throw SlideError::missingPart(*decoded);
    }
    const auto type = contentTypes_.find(*decoded);
    const auto descriptions = children(frame, ODFNS::svg, "desc");
    element.kind = Element::Kind::image;
    element.geometry.reset();
    element.image = Image::atPath(*decoded, type == contentTypes_.end() ? std::nullopt : std::optional(type->second),
                                  descriptions.empty() ? "" : descriptions.front()->text());
    element.setRawXML(frame.xml());
    return element;
}

Element ODPPageParser::opaque(const MarkupNode& node, CanonicalText id, CanonicalText name,
                              const std::string& message) {
    warn(SlideWarning::Code::unsupportedContent, node.name(), message, id);
    Element result{.id = std::move(id), .name = std::move(name), .kind = Element::Kind::opaque};
    if (node.namespaceURI() == ODFNS::draw) {
        TextBody body;
        for (const MarkupNode::Pointer& child : node.children()) {
            if (isParagraph(*child)) body.paragraphs.push_back(paragraph(*child));
        }
        if (!body.paragraphs.empty()) result.text = std::move(body);
    }
    result.setRawXML(node.xml());
    return result;
}

}  // namespace SlideODP
