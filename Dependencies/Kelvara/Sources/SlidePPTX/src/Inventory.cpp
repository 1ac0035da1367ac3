/*
 * Lists what a package's parts refer to, and uses that list to decide whether elements may be
 * deleted from a part. GraphBuilder goes through the parts in path order, reading relationship
 * parts as entries and walking other XML parts node by node, and tags each location with its slide
 * and nearest model element where these are known. Whatever it cannot interpret is recorded as an
 * unknown reference or unresolved scope. validateDeletion then works on the finished graph alone
 * and throws when a surviving place refers, or might refer, to removed content.
 */
#include <SlidePPTX/PPTXInventory.hpp>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

#include "ExtensionNamespaces.hpp"
#include "PartReferences.hpp"
#include "UnsignedDecimal.hpp"

namespace SlidePPTX::PPTXInventory {

using namespace SlideCore;

namespace {

using Node = MarkupNode::Pointer;
using Kind = PackageReference::Kind;
using Knowledge = PackageReference::Knowledge;

// Relationship types whose meaning the codec knows, as the package layer shortens them.
const std::set<std::string_view> knownRelationships = {
    "officeDocument",
    "core-properties",
    "extended-properties",
    "custom-properties",
    "slide",
    "slideLayout",
    "slideMaster",
    "notesSlide",
    "notesMaster",
    "theme",
    "image",
    "hyperlink",
    "chart",
    "package",
    "audio",
    "video",
    "media",
    "tableStyles",
    "presProps",
    "viewProps",
    "vbaProject",
    "handoutMaster",
};

// An element outside these namespaces becomes an unresolved scope unless metadataID or
// imageSetting recognises it. Adding a URI here therefore declares that its unlisted elements and
// attributes cannot hide a reference, and loosens validateDeletion accordingly.
const std::set<std::string_view> knownNamespaces = {
    NS::p,
    NS::strictP,
    NS::a,
    NS::strictA,
    NS::core,
    NS::dc,
    "http://purl.org/dc/terms/",
    "http://www.w3.org/2001/XMLSchema-instance",
    NS::types,
    NS::rels,
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
    ExtensionNS::chart,
    ExtensionNS::strictChart,
};

// Elements on which a relationship attribute means what the codec expects.
const std::set<std::string_view> presentationHosts = {"sldId",       "sldMasterId",     "notesMasterId",
                                                      "sldLayoutId", "handoutMasterId", "snd"};
const std::set<std::string_view> drawingHosts = {"blip", "hlinkClick", "hlinkHover", "audioFile", "videoFile"};
const std::set<std::string_view> chartHosts = {"chart", "externalData"};

// Here spid names a shape in the same part; on other elements it is only a reference-like name and
// is recorded as unknown.
const std::set<std::string_view> timingHosts = {"spTgt", "bldP", "bldDgm", "bldOleChart", "bldGraphic"};
const std::set<std::string_view> connectorHosts = {"stCxn", "endCxn"};
// Elements whose "id" declares an identifier rather than pointing at one.
const std::set<std::string_view> presentationIdentifiers = {"cNvPr", "cTn", "sldId", "sldMasterId", "sldLayoutId"};
// Matched against the whole key, so these cover unqualified attributes only. The suffix tests in
// isReferenceLike also see qualified keys.
const std::set<std::string_view> referenceLikeNames = {"spid", "target", "ref", "id"};

bool knownRelationship(const Relationship& relationship) {
    return knownRelationships.contains(relationship.type.str());
}

// The namespace chooses the list, so a blip counts in DrawingML but not in PresentationML, and an
// element in none of the three namespaces is never a known host.
bool knownHost(const MarkupNode& node) {
    if (node.isP()) return presentationHosts.contains(node.name());
    if (node.isA()) return drawingHosts.contains(node.name());
    return ExtensionNS::isChart(node.namespaceURI()) && chartHosts.contains(node.name());
}

// Qualified keys have the form namespace, bar, local name. For "urn:x|note" the bar is at 5 and
// "urn:x" is looked up; a key without a bar belongs to its element and is not foreign.
bool isForeignAttribute(std::string_view key) {
    const std::size_t bar = key.find('|');
    if (bar == std::string_view::npos) return false;
    // The reserved xml namespace is not in knownNamespaces, so its attributes, such as xml:space,
    // are let through here. Comparing the bar's place with the length rejects longer URIs that
    // merely begin the same way.
    if (key.starts_with(NS::xml) && bar == NS::xml.size()) return false;
    return !knownNamespace(key.substr(0, bar));
}

bool isReferenceLike(const MarkupNode& node, std::string_view key) {
    // These ids declare something, so they must not count as references; otherwise every shape's
    // own id would be recorded as an unknown one. A fld in DrawingML likewise carries its own id.
    if (key == "id" &&
        ((node.isP() && presentationIdentifiers.contains(node.name())) || (node.isA() && node.name() == "fld"))) {
        return false;
    }
    // The tests are case-sensitive: "layoutId" and "styleRef" match, while "grid" does not. They
    // err on the wide side, since a match makes an unknown reference and not an error.
    return referenceLikeNames.contains(key) || key.ends_with("Id") || key.ends_with("ID") || key.ends_with("Ref") ||
           key.ends_with("Reference");
}

// Either sign is enough: the extension, or a content type for parts named otherwise. A part with
// neither goes to uninspectedParts.
bool isXMLPart(const PackagePart& part) {
    if (part.path.str().ends_with(".xml")) return true;
    if (!part.contentType) return false;
    const std::string& type = part.contentType->str();
    return type.ends_with("+xml") || type == "application/xml";
}

// metadataID and imageSetting dereference the val attribute on the strength of this check, so it
// must run before them.
bool hasOnlyValue(const MarkupNode& element) {
    return element.children().empty() && element.attributes.size() == 1 && element.attributes.contains("val");
}

// Gives one step such as "{uri}sp[2]". The namespace is written out because prefixes may differ
// between parts.
std::string step(const MarkupNode& node, std::size_t position) {
    return "{" + node.namespaceURI() + "}" + node.name() + "[" + std::to_string(position) + "]";
}

bool byPath(const PackagePart& a, const PackagePart& b) {
    return a.path.str() < b.path.str();
}

// Gathers one graph over one package. It holds the Preservation by reference, which must outlive
// it, and build moves the graph out, so each builder serves a single call.
class GraphBuilder {
public:
    explicit GraphBuilder(const Preservation& preservation)
        : preservation_(preservation), package_(preservation.data(), preservation.limits()) {
        // A slide part belongs to one slide; a notes part named by several slides to one of them.
        for (const auto& [slideID, path] : preservation.notesPaths()) notesSlides_.try_emplace(path, slideID);
        for (const auto& [slideID, path] : preservation.slidePaths()) slideParts_.try_emplace(path, slideID);
    }

    PackageGraph build() {
        addIdentities();
        std::vector<PackagePart> parts = package_.parts();
        // Sorting a copy makes the order of references and scopes independent of the order in the
        // package; with it, the first problem validateDeletion reports is stable too.
        std::stable_sort(parts.begin(), parts.end(), byPath);
        for (const PackagePart& part : parts) {
            Platform::checkCancellation();
            // This test must come before isXMLPart: a relationship part usually has a content type
            // ending in "+xml" and would otherwise be walked as ordinary XML.
            if (const std::optional<std::string> source = relationshipSource(part.path)) {
                addRelationshipEntries(part.path, *source);
            } else if (isXMLPart(part)) {
                walkPart(part.path);
            } else {
                graph_.uninspectedParts.push_back(part.path);
            }
        }
        // The parts are listed in the package's own order, not in the sorted order used for the
        // walk.
        graph_.parts = package_.parts();
        return std::move(graph_);
    }

private:
    // The model element that encloses an XML element, by the element's identity.
    using Bindings = std::map<const MarkupNode*, CanonicalText>;

    // What every place inside one XML part shares.
    struct PartWalk {
        // The references point at locals of walkPart and at the path it was given, so a PartWalk
        // must not outlive that call.
        const std::string& part;
        std::optional<CanonicalText> slideID;
        const Bindings& bindings;
        const OPCPackage::Relationships& relationships;
    };

    // Parts such as masters and themes belong to no slide and give nothing. validateDeletion
    // relies on that: an unresolved scope without a slide is taken to reach any part.
    std::optional<CanonicalText> slideOf(const std::string& path) const {
        if (const auto slide = slideParts_.find(CanonicalText(path)); slide != slideParts_.end()) return slide->second;
        if (const auto notes = notesSlides_.find(CanonicalText(path)); notes != notesSlides_.end())
            return notes->second;
        return std::nullopt;
    }

    void addIdentities() {
        for (const Slide& slide : preservation_.originalSlides()) {
            const auto path = preservation_.slidePaths().find(slide.id);
            // A slide without a path in the original package has no source to point at, so neither
            // it nor its elements get an identity.
            if (path == preservation_.slidePaths().end()) continue;
            graph_.identities.push_back(SourceIdentity{slide.id, std::nullopt, path->second, slide.id});
            addIdentity(slide.elements, slide.id, path->second);
        }
    }

    void addIdentity(const std::vector<Element>& elements, const CanonicalText& slideID, const CanonicalText& path) {
        for (const Element& element : elements) {
            std::optional<CanonicalText> sourceID;
            // Only an id that reads as an unsigned 32-bit decimal can be the id from the source
            // XML; other elements are listed without a source id.
            if (unsignedDecimal32(element.id.str(), true)) sourceID = element.id;
            graph_.identities.push_back(SourceIdentity{slideID, element.id, path, std::move(sourceID)});
            addIdentity(element.children, slideID, path);
        }
    }

    void addRelationshipEntries(const std::string& path, const std::string& source) {
        const OPCPackage::Relationships relationships = package_.relationships(source);
        std::vector<const Relationship*> ordered;
        for (const auto& entry : relationships) ordered.push_back(&entry.second);
        // Ids are compared as text, so "rId10" comes before "rId2"; what matters is a fixed order.
        // The pointers stay valid because the map is not changed after they are taken.
        std::sort(ordered.begin(), ordered.end(),
                  [](const Relationship* a, const Relationship* b) { return a->id.str() < b->id.str(); });
        const std::string rels(NS::rels);
        for (const Relationship* relationship : ordered) {
            // The location names the relationship part itself, but the slide is that of the source
            // part it serves. No enclosing element is given, so such an entry never counts as
            // lying inside removed content.
            ReferenceLocation location{
                path, "{" + rels + "}Relationships[1]/{" + rels + "}Relationship[@Id=" + relationship->id.str() + "]",
                CanonicalText("Target"), slideOf(source)};
            graph_.references.push_back(PackageReference::make(
                Kind::relationship, knownRelationship(*relationship) ? Knowledge::known : Knowledge::unknown,
                std::move(location), relationship->target, CanonicalText(source), relationship->type,
                relationship->path, std::nullopt, relationship->isExternal()));
        }
    }

    void walkPart(const std::string& path) {
        const Node root = MarkupNode::parse(package_.archive().read(path), path, preservation_.limits());
        const OPCPackage::Relationships relationships = package_.relationships(path);
        const std::optional<CanonicalText> slideID = slideOf(path);
        Bindings bindings;
        // Only slide parts get bindings. A notes part has a slide id but no model elements, so its
        // places carry no enclosing element.
        if (const auto slide = slideParts_.find(CanonicalText(path)); slide != slideParts_.end()) {
            const auto& slides = preservation_.originalSlides();
            const auto model =
                std::find_if(slides.begin(), slides.end(), [&](const Slide& s) { return s.id == slide->second; });
            const Node common = root->child("cSld");
            const Node shapeTree = common ? common->child("spTree") : nullptr;
            if (model != slides.end() && shapeTree) bind(model->elements, *shapeTree, bindings);
        }
        // The bindings are keyed by node address, so root has to stay alive, as it does here,
        // until the visit is over.
        const PartWalk walk{path, slideID, bindings, relationships};
        std::string rootPath = step(*root, 1);
        visit(*root, rootPath, std::nullopt, walk);
    }

    // Pairs model elements with the shape tree's children by position.
    static void bind(const std::vector<Element>& elements, const MarkupNode& container, Bindings& bindings) {
        std::vector<Node> candidates;
        for (const Node& child : container.children()) {
            // These two describe the group itself and have no model element. With children
            // nvGrpSpPr, grpSpPr, sp and pic, two candidates remain and the model must hold two
            // elements.
            if (child->isP() && (child->name() == "nvGrpSpPr" || child->name() == "grpSpPr")) continue;
            candidates.push_back(child);
        }
        // Pairing is by position alone, so a differing count would attach ids to the wrong nodes
        // and let validateDeletion judge by them; it is refused instead.
        if (candidates.size() != elements.size()) throw SlideError::unsafeEdit("原本要素の位置対応が不明です");
        for (std::size_t index = 0; index < elements.size(); ++index) {
            bindings[candidates[index].get()] = elements[index].id;
            // Group members get ids of their own. Nodes inside other elements need no binding, as
            // visit hands the nearest bound id down to them.
            if (elements[index].kind == Element::Kind::group)
                bind(elements[index].children, *candidates[index], bindings);
        }
    }

    // `path` is the node's own path; children extend it in place and restore it.
    void visit(const MarkupNode& node, std::string& path, const std::optional<CanonicalText>& owner,
               const PartWalk& walk) {
        Platform::checkCancellation();
        const auto bound = walk.bindings.find(&node);
        // A bound node starts a new owner, and others inherit. Text inside shape 8 of group 7 is
        // therefore enclosed by 8, not by 7.
        const std::optional<CanonicalText> enclosing = bound != walk.bindings.end() ? bound->second : owner;
        // Place refers to the path that the loop below extends, so the node's own scope and
        // attributes must be recorded before any child is visited.
        const Place place{path, enclosing};
        const bool unresolved = !knownNamespace(node.namespaceURI()) && !metadataID(node) && !imageSetting(node);
        if (unresolved) graph_.unresolvedScopes.push_back(locate(place, std::nullopt, walk));

        for (const auto& [key, value] : node.attributes)
            addAttributeReference(node, key, value, place, unresolved, walk);

        std::map<std::pair<std::string, std::string>, std::size_t> seen;
        for (const Node& child : node.children()) {
            // Counted from 1 for each pair of namespace and name: children sp, pic, sp become
            // sp[1], pic[1], sp[2].
            const std::size_t position = ++seen[{child->namespaceURI(), child->name()}];
            const std::size_t length = path.size();
            path += '/';
            path += step(*child, position);
            visit(*child, path, enclosing, walk);
            path.resize(length);
        }
    }

    // Where a node sits while it is visited.
    struct Place {
        const std::string& path;
        const std::optional<CanonicalText>& enclosing;
    };

    // A location to store. Paths repeat every step above them, so a deep
    // hostile part could make the graph far larger than the package: the text
    // the graph holds is bounded like the package's expanded size.
    ReferenceLocation locate(const Place& place, std::optional<CanonicalText> attribute, const PartWalk& walk) {
        // Counted before the copy is made, so the path that would pass the limit is never stored.
        // Reaching the limit exactly is allowed.
        storedText_ += static_cast<std::int64_t>(place.path.size());
        if (storedText_ > preservation_.limits().maxExpandedBytes) {
            throw SlideError::limitExceeded("参照一覧の大きさ: " + walk.part);
        }
        return ReferenceLocation{walk.part, place.path, std::move(attribute), walk.slideID, place.enclosing};
    }

    void addAttributeReference(const MarkupNode& node, const std::string& key, const std::string& value,
                               const Place& place, bool unresolved, const PartWalk& walk) {
        // Relationship attributes are settled first and always return, so their keys never reach
        // the reference-like tests below.
        if (isRelationshipKey(key)) {
            // An empty id names no relationship: an action-only link, or a
            // diagram layout's picture slot with no picture, points nowhere.
            if (value.empty()) return;
            const auto relationship = walk.relationships.find(CanonicalText(value));
            // An id that is written but not declared stops the whole build, since a graph without
            // it would look complete.
            if (relationship == walk.relationships.end()) {
                throw SlideError::invalidRelationship(walk.part, "XML属性の参照がありません: " + value);
            }
            const Relationship& target = relationship->second;
            // Both halves must be known. An image relationship on a DrawingML blip is; the same
            // relationship on an element outside the host lists is recorded as unknown.
            const bool known = knownRelationship(target) && knownHost(node);
            graph_.references.push_back(PackageReference::make(
                Kind::relationshipAttribute, known ? Knowledge::known : Knowledge::unknown, locate(place, key, walk),
                value, std::nullopt, target.type, target.path, std::nullopt, target.isExternal()));
            return;
        }
        const bool timing = node.isP() && timingHosts.contains(node.name()) && key == "spid";
        const bool connector = node.isA() && connectorHosts.contains(node.name()) && key == "id";
        if (timing || connector) {
            // The value is an element id within the same part, so the target is this part plus
            // that id. These are the entries that the first loop of validateDeletion can match.
            graph_.references.push_back(PackageReference::make(
                timing ? Kind::timing : Kind::connector, Knowledge::known, locate(place, key, walk), value,
                std::nullopt, std::nullopt, CanonicalText(walk.part), CanonicalText(value), false));
            return;
        }
        // In an unresolved element a merely foreign attribute adds nothing, but a reference-like
        // one is still listed as a reference.
        if ((!unresolved && isForeignAttribute(key)) || isReferenceLike(node, key)) {
            ReferenceLocation location = locate(place, key, walk);
            // Inside an unresolved element, the element's own scope already stands for the attribute.
            if (!unresolved) graph_.unresolvedScopes.push_back(location);
            // No target is passed because none can be told from the attribute; outside unresolved
            // elements, the scope stored just above is what lets validateDeletion take it into
            // account.
            graph_.references.push_back(
                PackageReference::make(Kind::unknown, Knowledge::unknown, std::move(location), value));
        }
    }

    const Preservation& preservation_;
    OPCPackage package_;
    // Keyed by part path and giving the slide id, the reverse of the maps in Preservation, because
    // the walk starts from paths.
    std::map<CanonicalText, CanonicalText> slideParts_;
    std::map<CanonicalText, CanonicalText> notesSlides_;
    PackageGraph graph_;
    std::int64_t storedText_ = 0;
};

// A reference or scope lies inside removed content when its enclosing element was removed.
bool insideRemoved(const std::optional<CanonicalText>& elementID, const std::set<CanonicalText>& removed) {
    // A place with no enclosing element counts as outside, and so as surviving the deletion.
    return elementID && removed.contains(*elementID);
}

}  // namespace

PackageGraph build(const Preservation& preservation) {
    return GraphBuilder(preservation).build();
}

// Returns quietly when the deletion may go ahead and throws at the first obstacle. The removed set
// must list descendants too: places inside shape 8 of group 7 carry id 8, so naming only 7 leaves
// them looking like survivors.
void validateDeletion(const PackageGraph& graph, std::string_view part, const std::set<CanonicalText>& removed) {
    const CanonicalText changed(part);
    for (const PackageReference& reference : graph.references) {
        // With 5 removed, a timing entry on the same part that names 5 from outside blocks the
        // deletion, while a connector inside another removed element may name 5, since both go
        // together.
        if (reference.targetPart == changed && reference.targetElementID &&
            removed.contains(*reference.targetElementID) && !insideRemoved(reference.location.elementID, removed)) {
            throw SlideError::unsafeEdit("削除要素を参照しています: " + reference.location.path.str());
        }
    }
    // An uninterpreted reference to the part as a whole might depend on any of its elements, so it
    // blocks whichever ids are removed, unless it disappears with them.
    for (const PackageReference& reference : graph.references) {
        if (reference.knowledge == Knowledge::unknown && reference.targetPart == changed &&
            !insideRemoved(reference.location.elementID, removed)) {
            throw SlideError::unsafeEdit("削除要素への未知参照を判断できません: " + reference.location.path.str());
        }
    }
    for (const ReferenceLocation& scope : graph.unresolvedScopes) {
        // Scopes of other slides and their notes cannot reach this part's elements.
        const bool reaches = scope.part == changed || !scope.slideID;
        // A scope in a part of no slide has no enclosing element either, so it blocks a deletion
        // in any part.
        if (reaches && !insideRemoved(scope.elementID, removed)) {
            throw SlideError::unsafeEdit("削除要素への未知参照を判断できません: " + scope.path.str());
        }
    }
}

// Gives the part a relationship part speaks for, or nothing for other paths.
// "ppt/slides/_rels/slide1.xml.rels" splits into four pieces; the first two are rejoined and the
// last loses its ending, which gives "ppt/slides/slide1.xml". The package's own relationship part
// is answered first, as it has no source part.
std::optional<std::string> relationshipSource(std::string_view path) {
    if (path == "_rels/.rels") return std::string();
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start <= path.size();) {
        // A missing slash is clamped to the end of the path, so the last piece is taken and the
        // next start lies past the end and stops the loop. Empty pieces from leading or doubled
        // slashes are skipped.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) pieces.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (pieces.size() < 2 || pieces[pieces.size() - 2] != "_rels" || !pieces.back().ends_with(".rels")) {
        return std::nullopt;
    }
    std::string source;
    for (std::size_t index = 0; index + 2 < pieces.size(); ++index) {
        source += pieces[index];
        source += '/';
    }
    // Five is the length of ".rels", whose presence was checked above, so the subtraction cannot
    // wrap.
    source += pieces.back().substr(0, pieces.back().size() - 5);
    return source;
}

bool knownNamespace(std::string_view uri) {
    return knownNamespaces.contains(uri);
}

bool metadataID(const MarkupNode& element) {
    if (element.namespaceURI() != ExtensionNS::p14) return false;
    if (element.name() != "creationId" && element.name() != "modId") return false;
    // An additional attribute or child, or a value that is not a 32-bit decimal, makes the element
    // an unresolved scope again, since only the plain form is known to refer to nothing.
    return hasOnlyValue(element) && unsignedDecimal32(*element.attr("val"), true).has_value();
}

bool imageSetting(const MarkupNode& element) {
    // As with metadataID, only a childless element with val alone qualifies, which also makes the
    // dereference on the next line valid.
    if (element.namespaceURI() != ExtensionNS::p14 || !hasOnlyValue(element)) return false;
    const std::string value = *element.attr("val");
    if (element.name() == "defaultImageDpi") return unsignedDecimal32(value, true).has_value();
    if (element.name() == "discardImageEditData") {
        // The four spellings of an XML Schema boolean, compared exactly, so "True" does not pass.
        return value == "0" || value == "1" || value == "false" || value == "true";
    }
    return false;
}

}  // namespace SlidePPTX::PPTXInventory
