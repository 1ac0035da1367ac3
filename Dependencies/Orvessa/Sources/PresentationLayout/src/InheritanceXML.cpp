/*
 * Turns the bytes of one XML part into a tree of nodes and answers lookups on it. `parse` first
 * refuses document type declarations, then feeds the parser's events to a `TreeBuilder`, which
 * binds prefixes to namespaces and hangs each node under the innermost open element. The finished
 * tree is handed out as const. The lookups return pointers into it, null or empty when nothing
 * matches, so the root must be kept alive while they are in use.
 */
#include <Orvessa/PresentationLayout/InheritanceXML.hpp>

#include <algorithm>
#include <array>
#include <string_view>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/SourceNumber.hpp>
#include <Platform/Tasks.hpp>
#include <Platform/XML.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>

namespace Orvessa::PresentationLayout {

namespace {

using PresentationModel::LayoutError;
using SlideCore::SlideError;

const std::string limitDetail = "継承XMLの深さ・要素数";

// The text encoded as UTF-16 or UTF-32 code units of the given width and byte order.
std::string widened(std::string_view ascii, std::size_t width, bool bigEndian) {
    std::string out;
    for (const char c : ascii) {
        std::string unit(width, '\0');
        // The character goes in the last byte for big-endian and the first for little-endian: "<"
        // at width 2 becomes 00 3C or 3C 00.
        unit[bigEndian ? width - 1 : 0] = c;
        out += unit;
    }
    return out;
}

// A DOCTYPE or ENTITY declaration anywhere, in any of the five encodings a part may use.
bool declaresDocumentType(std::span<const std::uint8_t> bytes) {
    // The raw bytes are searched before any parsing, so the words are refused even inside a
    // comment or CDATA section.
    const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    constexpr std::array<std::pair<std::size_t, bool>, 5> encodings = {
        {{1, false}, {2, false}, {2, true}, {4, false}, {4, true}}};
    for (const auto& [width, bigEndian] : encodings) {
        for (const std::string_view pattern : {"<!DOCTYPE", "<!ENTITY"}) {
            if (input.find(widened(pattern, width, bigEndian)) != std::string_view::npos) return true;
        }
    }
    return false;
}

// Builds the tree from the parser's events, resolving namespace prefixes
// itself: the parser runs without namespace processing.
class TreeBuilder final : public Platform::XMLEventHandler {
public:
    explicit TreeBuilder(const std::string& part) : part_(&part) {
        // XML binds this prefix without a declaration. No scope lists this entry, so `endElement`
        // never removes it.
        prefixes_["xml"].push_back(std::string(SlideCore::NS::xml));
    }

    void startElement(std::string_view qualifiedName, const Platform::XMLAttributeList& attributes) override {
        ++count_;
        // Asked at every element, so a long part can be cancelled midway.
        Platform::checkCancellation();
        // `open_` holds the ancestors only, so an element at depth `maxDepth` is accepted and its
        // child is refused.
        if (count_ > InheritanceXML::maxElements ||
            open_.size() >= static_cast<std::size_t>(InheritanceXML::maxDepth)) {
            throw LayoutError::limitExceeded(limitDetail);
        }
        Scope scope;
        // Declarations are read in a pass of their own because an element's name and attributes
        // may use prefixes it declares itself, in any attribute order.
        attributes.forEach([&](std::string_view name, std::string_view value) { declare(name, value, scope); });

        InheritanceXML node;
        const auto colon = qualifiedName.find(':');
        if (colon == std::string_view::npos) {
            node.name = qualifiedName;
            // The default namespace is kept under the empty prefix; with none declared the URI is
            // empty.
            node.namespaceURI = innermost("");
        } else {
            const std::string prefix(qualifiedName.substr(0, colon));
            node.name = qualifiedName.substr(colon + 1);
            const auto bound = prefixes_.find(prefix);
            // Refuses an empty prefix or local name, a second colon, and a prefix that is
            // undeclared or bound to an empty URI.
            if (prefix.empty() || node.name.empty() || node.name.find(':') != std::string::npos ||
                bound == prefixes_.end() || bound->second.empty() || bound->second.back().empty()) {
                throw SlideError::invalidXML(*part_,
                                             "名前空間接頭辞が宣言されていません: " + std::string(qualifiedName));
            }
            node.namespaceURI = bound->second.back();
        }
        attributes.forEach([&](std::string_view name, std::string_view value) {
            if (!isDeclaration(name)) node.attributes[key(name)] = value;
        });

        InheritanceXML* placed = nullptr;
        if (open_.empty()) {
            root_ = std::make_shared<InheritanceXML>(std::move(node));
            placed = root_.get();
        } else {
            // Growing this vector can move the earlier siblings, but those are closed and `open_`
            // no longer points at them. Only the last child of each open element is ever pointed
            // to, and its parent gains no sibling for it until it closes.
            open_.back()->children.push_back(std::move(node));
            placed = &open_.back()->children.back();
        }
        open_.push_back(placed);
        // Pushed even when empty, so that `scopes_` and `open_` keep the same length and
        // `endElement` can pop both.
        scopes_.push_back(std::move(scope));
    }

    void endElement(std::string_view) override {
        if (open_.empty()) return;
        open_.pop_back();
        // Removes one binding per declaration, which brings the outer one back: if "a" meant X
        // outside and Y inside, it means X again after the inner element ends.
        for (const auto& prefix : scopes_.back()) {
            auto& uris = prefixes_[prefix];
            if (!uris.empty()) uris.pop_back();
        }
        scopes_.pop_back();
    }

    void characters(std::string_view text) override {
        // Text may arrive in several pieces, so it is appended. Pieces before and after a child
        // are joined in one string, and text outside the root is dropped.
        if (!open_.empty()) open_.back()->text.append(text);
    }

    std::shared_ptr<const InheritanceXML> finished() const {
        if (!open_.empty() || !root_) throw SlideError::invalidXML(*part_, "不完全なXML");
        return root_;
    }

private:
    using Scope = std::vector<std::string>;  // the prefixes an element declares

    static bool isDeclaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

    void declare(std::string_view name, std::string_view value, Scope& scope) {
        if (!isDeclaration(name)) return;
        // Six is the length of "xmlns:". A plain "xmlns" is stored under the empty prefix.
        const std::string prefix(name == "xmlns" ? std::string_view() : name.substr(6));
        prefixes_[prefix].emplace_back(value);
        scope.push_back(prefix);
    }

    std::string innermost(const std::string& prefix) const {
        const auto found = prefixes_.find(prefix);
        return found == prefixes_.end() || found->second.empty() ? std::string() : found->second.back();
    }

    // An attribute with a bound prefix is keyed by its namespace; any other keeps its name.
    std::string key(std::string_view name) const {
        const auto colon = name.find(':');
        // An attribute without a prefix does not take the default namespace, as the XML namespace
        // rules have it, so it is found by its bare name.
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == name.size()) return std::string(name);
        const std::string uri = innermost(std::string(name.substr(0, colon)));
        if (uri.empty()) return std::string(name);
        // This "uri|name" form is the one `relationship` builds for its lookups; the two must
        // change together.
        return uri + "|" + std::string(name.substr(colon + 1));
    }

    const std::string* part_;  // a pointer, so that the builder can be copied afresh
    std::shared_ptr<InheritanceXML> root_;
    // The elements not yet ended, root first; they point into `root_`'s tree.
    std::vector<InheritanceXML*> open_;
    std::vector<Scope> scopes_;
    // For each prefix its bound URIs, the innermost last.
    std::map<std::string, std::vector<std::string>> prefixes_;
    long count_ = 0;
};

}  // namespace

bool InheritanceXML::isDrawing(std::string_view uri) {
    return uri == SlideCore::NS::a || uri == SlideCore::NS::strictA;
}

std::shared_ptr<const InheritanceXML> InheritanceXML::parse(std::span<const std::uint8_t> bytes,
                                                            const std::string& part) {
    Platform::checkCancellation();
    if (declaresDocumentType(bytes)) throw SlideError::invalidXML(part, "DTD / ENTITYは禁止です");
    TreeBuilder builder(part);
    try {
        // Read first by the fast reader, which leaves to expat what it does not judge itself;
        // expat then reads the whole part again into a builder that has seen none of it. The
        // parser's own depth guard sits above ours, so ours is the one that answers.
        Platform::parseXMLEventsQuickly(bytes, builder, 2 * maxDepth);
    } catch (const Platform::XMLParseError& error) {
        // Comes before the error is translated, so a cancelled read is reported as cancelled and
        // not as invalid XML.
        Platform::checkCancellation();
        throw SlideError::invalidXML(part, error.what());
    } catch (...) {
        Platform::checkCancellation();
        // Passes on what the builder threw, such as the limit error, unchanged.
        throw;
    }
    Platform::checkCancellation();
    return builder.finished();
}

std::shared_ptr<const InheritanceXML> InheritanceXML::parse(std::string_view text, const std::string& part) {
    return parse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), part);
}

// Looks at direct children only and takes the first in document order. The namespace test keeps
// out an extension element that shares the local name.
const InheritanceXML* InheritanceXML::child(std::string_view localName) const {
    for (const auto& node : children) {
        if (node.name == localName && SlideCore::NS::isPresentationOrDrawing(node.namespaceURI)) return &node;
    }
    return nullptr;
}

std::vector<const InheritanceXML*> InheritanceXML::named(std::string_view localName) const {
    std::vector<const InheritanceXML*> found;
    for (const auto& node : children) {
        if (node.name == localName && SlideCore::NS::isPresentationOrDrawing(node.namespaceURI)) found.push_back(&node);
    }
    return found;
}

const std::string* InheritanceXML::attr(std::string_view key) const {
    const auto found = attributes.find(std::string(key));
    return found == attributes.end() ? nullptr : &found->second;
}

// A missing attribute and one that is not readable as a number both give nullopt.
std::optional<double> InheritanceXML::number(std::string_view key) const {
    const std::string* value = attr(key);
    return value ? SlideCore::sourceNumber(*value) : std::nullopt;
}

// Only these six spellings count, in lower case; "TRUE" gives nullopt, just like a missing
// attribute.
std::optional<bool> InheritanceXML::boolean(std::string_view key) const {
    const std::string* value = attr(key);
    if (!value) return std::nullopt;
    if (*value == "1" || *value == "true" || *value == "on") return true;
    if (*value == "0" || *value == "false" || *value == "off") return false;
    return std::nullopt;
}

const std::string* InheritanceXML::relationship(std::string_view localName) const {
    // The transitional namespace is tried first and wins if both are there.
    for (const std::string_view ns : {SlideCore::NS::r, SlideCore::NS::strictR}) {
        if (const std::string* value = attr(std::string(ns) + "|" + std::string(localName))) return value;
    }
    return nullptr;
}

namespace {

// The container's name differs with the kind of shape, as in nvSpPr or nvPicPr, so the first
// presentation child starting with "nv" is taken.
const InheritanceXML* firstNonVisual(const InheritanceXML& shape) {
    for (const auto& node : shape.children) {
        const bool presentation = node.namespaceURI == SlideCore::NS::p || node.namespaceURI == SlideCore::NS::strictP;
        if (presentation && node.name.starts_with("nv")) return &node;
    }
    return nullptr;
}

}  // namespace

const std::string* InheritanceXML::shapeID() const {
    const InheritanceXML* nonVisual = firstNonVisual(*this);
    const InheritanceXML* properties = nonVisual ? nonVisual->child("cNvPr") : nullptr;
    return properties ? properties->attr("id") : nullptr;
}

// Null means the shape is no placeholder or lacks the nodes that would say so.
const InheritanceXML* InheritanceXML::placeholder() const {
    const InheritanceXML* nonVisual = firstNonVisual(*this);
    const InheritanceXML* properties = nonVisual ? nonVisual->child("nvPr") : nullptr;
    return properties ? properties->child("ph") : nullptr;
}

// Slides, layouts and masters share the cSld and spTree path, so one lookup serves their roots; a
// root without it gives an empty list.
std::vector<const InheritanceXML*> InheritanceXML::shapes() const {
    const InheritanceXML* common = child("cSld");
    const InheritanceXML* tree = common ? common->child("spTree") : nullptr;
    return tree ? tree->members() : std::vector<const InheritanceXML*>{};
}

std::vector<const InheritanceXML*> InheritanceXML::members() const {
    std::vector<const InheritanceXML*> found;
    for (const auto& node : children) {
        // Skips the group's own properties, which are not shapes. `rootShapes` uses positions in
        // this list when it identifies shapes, so a change to what is skipped shifts them.
        if (node.name != "nvGrpSpPr" && node.name != "grpSpPr") found.push_back(&node);
    }
    return found;
}

const InheritanceXML* InheritanceXML::transform() const {
    const InheritanceXML* properties = child("spPr");
    if (!properties) properties = child("grpSpPr");
    if (properties) {
        if (const InheritanceXML* found = properties->child("xfrm")) return found;
    }
    // Reached also when the properties hold no xfrm; a graphic frame carries its xfrm as a direct
    // child.
    return child("xfrm");
}

}  // namespace Orvessa::PresentationLayout
