/*
 * Copies one slide, with the parts it depends on, from one presentation into another or within
 * one. importSlide checks the inputs, then drives a Clone through prepare, walk and record, in
 * that order, since each works on what the step before gathered. The source is written and read
 * back first, so the walk follows real package parts; pathMap_ collects the new name of each part
 * and is consulted by all later rewriting. The result is tried out by writing a copy of the
 * destination, and the caller's presentation is replaced only after that succeeds, so a throw
 * leaves it as it was.
 */
#include <SlidePPTX/PPTXCloner.hpp>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Platform/Identity.hpp>
#include <Platform/Tasks.hpp>
#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXInventory.hpp>
#include <SlidePPTX/PPTXWriter.hpp>

#include "ClonerSteps.hpp"
#include "PresentationQueries.hpp"

namespace SlidePPTX::PPTXCloner {

using namespace SlideCore;

namespace {

using Node = MarkupNode::Pointer;

// Relationship types a copied part may have; any other refuses the copy.
const std::set<std::string, std::less<>> cloneRelationships = {
    "slide", "slideLayout", "slideMaster", "notesSlide", "notesMaster", "theme",
    "image", "chart",       "package",     "hyperlink",  "audio",       "video",
};
// Types whose target may be shared with the destination instead of copied.
const std::set<std::string, std::less<>> shareRelationships = {
    "slideLayout", "slideMaster", "notesMaster", "theme", "image", "audio", "video",
};
// The parts every new package is built with, shared when duplicating in one.
const std::set<std::string, std::less<>> templateParts = {
    "ppt/slideLayouts/slideLayout1.xml",
    "ppt/slideMasters/slideMaster1.xml",
    "ppt/theme/theme1.xml",
};

// Shared by the write of the source in prepare and the trial write of the result in importSlide.
WriteOptions trialOptions() {
    return WriteOptions(false, true);
}

// The '#' stays in the result so that it can be appended to a new target: "slide2.xml#a" gives
// "#a", and a target without one gives an empty string.
std::string fragmentOf(std::string_view target) {
    const std::size_t hash = target.find('#');
    return hash == std::string_view::npos ? std::string() : std::string(target.substr(hash));
}

// The profile is told by the namespace of the root element alone.
bool isStrictRoot(const Bytes& bytes, std::string_view part, const PackageLimits& limits) {
    return MarkupNode::parse(bytes, part, limits)->namespaceURI() == NS::strictP;
}

// A presentation with no package behind it has no signature to break.
bool signedPackage(const Presentation& presentation) {
    return presentation.storage && isSigned(*presentation.storage);
}

// One device per thread, so concurrent imports do not share its state. The distribution covers the
// whole range from 0 to 4294967295.
std::string randomUInt32() {
    static thread_local std::random_device device;
    return std::to_string(std::uniform_int_distribution<std::uint32_t>()(device));
}

// One call of importSlide: the checked inputs, the read-back source and
// everything the walk over its parts gathers.
class Clone {
public:
    // Source, destination and options are held by reference and must outlive the object; the id is
    // copied.
    Clone(std::string_view id, const Presentation& source, const Presentation& destination,
          const SlideImportOptions& options, bool duplicate)
        : id_(id), source_(source), destination_(destination), options_(options), duplicate_(duplicate) {}

    // importSlide sets this from checkInputs before calling prepare. It also indexes the read-back
    // slides, which holds because prepare checks that their count is unchanged.
    std::size_t position = 0;  // of the slide in the source

    // Writes the source, reads it back and checks what the walk relies on.
    void prepare() {
        const PresentationFormat sourceFormat = source_.sourceFormat().value_or(PresentationFormat::pptx);
        // Writing turns the model, with any edits made to it, into parts; the walk then reads
        // those bytes and not the file the source once came from.
        bytes_ = PPTXWriter(source_, sourceFormat, trialOptions()).write().data;
        const PackageLimits limits = source_.storage ? source_.storage->limits() : PackageLimits{};
        // Notes left out when the source was read are left out here too; a source without storage
        // is read back with its notes.
        const bool includeNotes = source_.storage ? !source_.storage->notesOmitted() : true;
        const PPTXCodec reader(sourceFormat == PresentationFormat::pptm);
        readBack_.emplace(reader.read(bytes_, ReadOptions(limits, includeNotes)).presentation);
        // Source and read-back slides are paired by position and not by id, so a different count
        // would pair the wrong ones.
        if (!readBack_->storage || readBack_->slides.size() != source_.slides.size() ||
            !readBack_->storage->slidePaths().contains(readBack_->slides[position].id)) {
            throw SlideError::unsafeEdit("取り込み原本のスライドがありません");
        }
        const Preservation& storage = *readBack_->storage;
        limits_ = storage.limits();
        slidePath_ = storage.slidePaths().at(readBack_->slides[position].id).str();
        package_.emplace(bytes_, limits_);
        const Bytes slideBytes = package_->archive().read(slidePath_);
        const bool sourceStrict = isStrictRoot(slideBytes, slidePath_, limits_);
        // A destination without storage counts as not strict.
        bool destinationStrict = false;
        if (destination_.storage) {
            const Preservation& target = *destination_.storage;
            destinationStrict =
                isStrictRoot(target.archive().read(target.mainPart().str()), target.mainPart().str(), target.limits());
        }
        // Copied parts keep their namespaces, so a mismatch would put strict and transitional
        // markup into one package.
        if (sourceStrict != destinationStrict) {
            throw SlideError::unsafeEdit("OOXMLプロファイルが異なる取り込みは未対応です");
        }
        graph_ = PPTXInventory::build(storage);
        // The UUID becomes the id of the new slide; its lower-case form goes into the names of the
        // copied parts.
        importID_ = Platform::makeUUID();
        lowerID_ = importID_;
        std::transform(lowerID_.begin(), lowerID_.end(), lowerID_.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Hashes the written source as a whole, so that a later import from identical bytes can
        // recognize parts copied now.
        fingerprint_ = Fingerprint::hash(*bytes_);
        gatherTables();
    }

    // Every part is visited before the first is copied, because copying rewrites relationship
    // targets through pathMap_ and a layout and its master point at each other: whichever is
    // copied first needs the other's new name.
    void walk() {
        visit(slidePath_, "slide");
        checkTableStyles();
        for (const std::string& path : visited_) copy(path);
    }

    // Call once, after walk: the gathered maps are moved out. baseline and cloneGraph read
    // pathMap_ and fieldIDs_, which stay in place.
    SlideClone record() {
        SlideClone clone;
        clone.baseline = baseline();
        clone.slidePath = pathMap_.at(slidePath_);
        const auto& notesPaths = readBack_->storage->notesPaths();
        if (const auto notes = notesPaths.find(readBack_->slides[position].id); notes != notesPaths.end()) {
            // The notes path is set when the walk reached the notes part.
            if (const auto mapped = pathMap_.find(notes->second.str()); mapped != pathMap_.end()) {
                clone.notesPath = mapped->second;
            }
        }
        clone.notesOmitted = readBack_->storage->notesOmitted();
        clone.parts = std::move(parts_);
        clone.contentTypes = std::move(contentTypes_);
        clone.links = std::move(links_);
        clone.graph = cloneGraph();
        clone.origins = std::move(origins_);
        return clone;
    }

    const std::string& importID() const { return importID_; }

private:
    void gatherTables() {
        const Preservation& storage = *readBack_->storage;
        for (std::size_t index = 0; index < readBack_->slides.size(); ++index) {
            const auto path = storage.slidePaths().find(readBack_->slides[index].id);
            if (path == storage.slidePaths().end()) throw SlideError::unsafeEdit("取り込み原本のスライドがありません");
            // Keyed by the part name in the written source, with the id from the caller's
            // presentation as value, since slideLinks_ is keyed by those ids.
            pathToID_[path->second.str()] = source_.slides[index].id;
        }
        slideLinks_ = options_.slideLinks;
        if (duplicate_) {
            // Within one presentation a link to another slide keeps its target.
            for (const Slide& slide : source_.slides) slideLinks_[slide.id] = slide.id;
        }
        // Set last so that it wins over the identity entry above. Duplicating slide A, which links
        // to A and B, gives a copy that links to itself and to B.
        slideLinks_[CanonicalText(id_)] = CanonicalText(importID_);

        // With byte-identical packages behind both presentations, a path names the same original
        // part in each.
        sameSource_ =
            source_.storage && destination_.storage && *source_.storage->data() == *destination_.storage->data();
        for (const auto& [key, clone] : destination_.slideClones) {
            // Records of slides no longer shown offer nothing to share.
            if (!holdsSlide(destination_, key)) continue;
            for (const auto& [origin, path] : clone.origins) origins_.emplace(origin, path);  // first wins
            for (const auto& [path, bytes] : clone.parts) carried_.insert(path.str());
            for (const auto& [path, type] : clone.contentTypes) {
                if (type.str().ends_with("notesMaster+xml")) notesMasters_.insert(path.str());
            }
        }
        if (destination_.storage) {
            const Preservation& target = *destination_.storage;
            // The notes masters of the destination's own package are found through its
            // presentation part; those that came with earlier clones were added above.
            const OPCPackage package(target.data(), target.limits());
            for (const auto& [rid, relationship] : package.relationships(package.mainPart())) {
                if (relationship.type == CanonicalText("notesMaster") && relationship.path) {
                    notesMasters_.insert(relationship.path->str());
                }
            }
        }
    }

    // The fingerprint keeps equal paths from different sources apart; ppt/theme/theme1.xml occurs
    // in most packages.
    std::string originKey(const std::string& path) const { return fingerprint_ + ":" + path; }

    bool destinationHas(const std::string& path) const {
        if (!destination_.storage) return false;
        const auto& paths = destination_.storage->archive().paths();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    // Maps a part to one the destination already has, when it may be shared.
    bool share(const std::string& path) {
        // Shared parts map to a name without entering visited_, so they are neither followed nor
        // copied.
        if (sameSource_ && destinationHas(path)) {
            pathMap_[path] = path;
            return true;
        }
        // When duplicating, parts brought in by an earlier clone are written under the names in
        // its record, and a presentation without storage has the template parts; both can be
        // reused by name.
        if (duplicate_ && (carried_.contains(path) || (!destination_.storage && templateParts.contains(path)))) {
            pathMap_[path] = path;
            return true;
        }
        // A source with the same fingerprint was imported before, so its copied layout, master or
        // media serves this slide too instead of being copied again.
        if (const auto origin = origins_.find(CanonicalText(originKey(path))); origin != origins_.end()) {
            pathMap_[path] = origin->second.str();
            return true;
        }
        return false;
    }

    // A reference that was not understood could not be aimed at the copied parts and would keep
    // its old target, so the copy stops before the part gets a name.
    void refuseUnknownContent(const std::string& path) const {
        for (const ReferenceLocation& scope : graph_.unresolvedScopes) {
            if (scope.part.str() == path) {
                throw SlideError::unsafeEdit("未知参照を含むパーツは取り込めません: " + scope.part.str() + " " +
                                             scope.path.str());
            }
        }
        for (const PackageReference& reference : graph_.references) {
            // An unknown relationship is refused by its type when the part's
            // relationships are followed, which names what is not supported.
            if (reference.sourcePart.str() == path && reference.knowledge == PackageReference::Knowledge::unknown &&
                reference.kind != PackageReference::Kind::relationship) {
                throw SlideError::unsafeEdit("未知の参照は取り込めません: " + reference.location.path.str());
            }
        }
    }

    // Walks depth first from the slide. Each part is shared, refused, or given a new name and
    // followed further.
    void visit(const std::string& path, const std::string& type) {
        Platform::checkCancellation();
        // Ends the cycles in the graph, such as a layout leading to its master and the master back
        // to that layout.
        if (pathMap_.contains(path)) return;
        const bool shareable = shareRelationships.contains(type);
        if (shareable && share(path)) return;
        // A presentation has at most one notes master. Reaching this point means the source's
        // could not be shared, so copying it would add a second.
        if (type == "notesMaster" && !notesMasters_.empty()) {
            throw SlideError::unsafeEdit("別のノートmasterが存在し、書式の整合を確認できません");
        }
        refuseUnknownContent(path);
        const std::string copied = allocate(path);
        // Entered before the relationships are followed; otherwise a cycle would come back here
        // and never end.
        pathMap_[path] = copied;
        visited_.insert(path);
        // Recorded for shareable types, so that a later import from the same bytes finds this copy
        // through share.
        if (shareable) origins_[CanonicalText(originKey(path))] = CanonicalText(copied);
        if (type == "notesMaster") notesMasters_.insert(copied);

        // Plain text order of ids, so rId10 comes before rId2; the map's own order is that.
        for (const auto& [rid, relationship] : package_->relationships(path)) {
            const std::string relationshipType = relationship.type.str();
            if (!cloneRelationships.contains(relationshipType)) {
                throw SlideError::unsafeEdit("取り込み未対応のrelationship: " + relationshipType);
            }
            if (relationship.isExternal()) {
                // A web link needs no part and is copied as it stands, while an external picture
                // or sound would tie the slide to something outside the package.
                if (relationshipType == "hyperlink") continue;
                throw SlideError::unsafeEdit("外部資源の取り込みは未対応です");
            }
            // Linked slides are recorded and not followed, or one link could pull in the whole
            // presentation. The link from a notes part back to its own slide also comes through
            // here and leads to the new slide.
            if (relationshipType == "slide") {
                links_.push_back(CloneSlideLink{CanonicalText(copied), rid, linkedSlide(relationship.path->str()),
                                                CanonicalText(fragmentOf(relationship.target.str()))});
                continue;
            }
            visit(relationship.path->str(), relationshipType);
        }
    }

    // The destination slide a link to a source slide part must reach.
    CanonicalText linkedSlide(const std::string& part, std::string_view refusal) const {
        // Goes from part to source slide id to destination slide id, and refuses when either step
        // finds nothing.
        const auto source = pathToID_.find(part);
        if (source != pathToID_.end()) {
            if (const auto target = slideLinks_.find(source->second); target != slideLinks_.end()) {
                return target->second;
            }
        }
        throw SlideError::unsafeEdit(std::string(refusal));
    }
    CanonicalText linkedSlide(const std::string& part) const {
        return linkedSlide(part, "別スライドへのリンクには明示的な対応表が必要です");
    }

    // Keeps directory and extension and replaces the name: ppt/slides/slide2.xml, the first part
    // visited, becomes ppt/slides/kvclone-, the lower-case UUID, and -1.xml. The counter separates
    // parts of one import, the UUID separates imports.
    std::string allocate(const std::string& path) {
        ++counter_;
        const std::size_t slash = path.rfind('/');
        const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        return (directory.empty() ? "" : directory + "/") + "kvclone-" + lowerID_ + "-" + std::to_string(counter_) +
               (extension.empty() ? "" : "." + extension);
    }

    // Table styles hang from the presentation part, so the walk from the slide does not reach
    // them, and tables using a custom style would lose it in another document. A duplicate or an
    // identical package has the same styles already; a styles part with no children has nothing to
    // lose.
    void checkTableStyles() const {
        if (duplicate_ || sameSource_) return;
        for (const auto& [rid, relationship] : package_->relationships(package_->mainPart())) {
            if (relationship.type != CanonicalText("tableStyles") || !relationship.path) continue;
            const std::string path = relationship.path->str();
            if (!MarkupNode::parse(package_->archive().read(path), path, limits_)->children().empty()) {
                throw SlideError::unsafeEdit("独自table styleの取り込みは未対応です");
            }
        }
    }

    // Renews slide identities and field ids below `node`; true when any changed.
    bool renewMetadata(const Node& node, const std::string& sourcePath) {
        bool changed = false;
        if (PPTXInventory::metadataID(*node)) {
            // The copy gets its own random identity, so that it does not repeat the one of the
            // slide it came from.
            node->set("val", randomUInt32());
            changed = true;
        }
        if (node->isA() && node->name() == "fld") {
            if (const std::optional<std::string> old = node->attr("id")) {
                const std::string renewed = "{" + Platform::makeUUID() + "}";
                // The old id is remembered per source part so that rebase can give the model's
                // runs the same new id as the markup.
                fieldIDs_[sourcePath][*old] = renewed;
                node->set("id", renewed);
                changed = true;
            }
        }
        // The recursive call stands before the ||; the other way round, the first change would
        // short-circuit the rest and leave later siblings with their old ids.
        for (const Node& child : node->children()) changed = renewMetadata(child, sourcePath) || changed;
        return changed;
    }

    // Relies on pathMap_ being complete, so it runs after the whole walk.
    void copy(const std::string& path) {
        const std::string& copied = pathMap_.at(path);
        Bytes bytes = package_->archive().read(path);
        const std::optional<std::string> type = package_->type(path);
        if (path.ends_with(".xml") || (type && type->ends_with("+xml"))) {
            const Node root = MarkupNode::parse(bytes, path, limits_);
            // An XML part is serialized again only when something in it changed; otherwise, like
            // media, it keeps its exact bytes.
            if (renewMetadata(root, path)) {
                const std::string text = root->xml();
                bytes.assign(text.begin(), text.end());
            }
        }
        parts_[CanonicalText(copied)] = std::make_shared<const Bytes>(std::move(bytes));
        if (!type) throw SlideError::corruptedPackage("取り込みpartのContent-Typeがありません: " + path);
        contentTypes_[CanonicalText(copied)] = CanonicalText(*type);

        const std::string relsPath = OPCPackage::relationshipPart(path);
        const auto& entries = package_->archive().paths();
        // A part without relationships is finished here.
        if (std::find(entries.begin(), entries.end(), relsPath) == entries.end()) return;
        const OPCPackage::Relationships relationships = package_->relationships(path);
        const Node root = MarkupNode::parse(package_->archive().read(relsPath), relsPath, limits_);
        for (const Node& child : root->children()) {
            const std::optional<std::string> rid = child->attr("Id");
            if (!rid) continue;
            const auto found = relationships.find(CanonicalText(*rid));
            // Entries left alone keep their targets; these are mainly external links, which mean
            // the same from any package.
            if (found == relationships.end() || found->second.isExternal()) continue;
            const Relationship& relationship = found->second;
            std::string target;
            if (relationship.type == CanonicalText("slide")) {
                // Stands in until resolveCloneLinks sets the real target at write time, as the
                // linked slide's part name is not settled yet. The new slide's own part is sure to
                // exist meanwhile.
                target = pathMap_.at(slidePath_);
            } else {
                const auto mapped = relationship.path ? pathMap_.find(relationship.path->str()) : pathMap_.end();
                if (mapped == pathMap_.end()) throw SlideError::unsafeEdit("取り込み参照の対応がありません");
                target = mapped->second;
            }
            // Targets are written from the package root, so they hold whatever directory a shared
            // part lies in; the fragment is carried over.
            child->set("Target", OPCPackage::uri("/" + target) + fragmentOf(relationship.target.str()));
        }
        const std::string text = root->xml();
        parts_[CanonicalText(OPCPackage::relationshipPart(copied))] =
            std::make_shared<const Bytes>(text.begin(), text.end());
    }

    // Gives nothing for a part that was neither copied nor shared.
    std::optional<CanonicalText> mapped(const std::optional<CanonicalText>& path) const {
        if (!path) return std::nullopt;
        const auto found = pathMap_.find(path->str());
        return found == pathMap_.end() ? std::nullopt : std::optional<CanonicalText>(found->second);
    }
    // Unlike mapped, leaves a path with no counterpart as it is.
    void remap(std::optional<CanonicalText>& path) const {
        if (const auto target = mapped(path)) path = target;
    }
    void remap(std::optional<PartReference>& reference) const {
        if (reference) remap(reference->path);
    }

    // Brings a text body of the read-back model in line with the copied markup. `part` is the
    // source part the text came from, since renewed field ids are filed under that name.
    void rebase(TextBody& body, const std::string& part) const {
        const auto fields = fieldIDs_.find(part);
        for (Paragraph& paragraph : body.paragraphs) {
            for (TextRun& run : paragraph.runs) {
                if (run.field && fields != fieldIDs_.end()) {
                    if (const auto renewed = fields->second.find(run.field->id.str());
                        renewed != fields->second.end()) {
                        run.field->id = CanonicalText(renewed->second);
                    }
                }
                if (!run.link) continue;
                // In the read-back model a slide link names a part; the rebased one names the id
                // of a destination slide.
                if (const auto* slide = std::get_if<Link::Slide>(&run.link->payload)) {
                    run.link = Link::slide(linkedSlide(slide->target.str(), "モデルのリンク対応がありません"));
                }
            }
        }
    }

    // Goes through text, table cells, pictures, charts and diagrams, and into nested elements,
    // which share the part of their parent.
    void rebaseElements(std::vector<Element>& elements, const std::string& part) const {
        for (Element& element : elements) {
            if (element.image) remap(element.image->path);
            if (element.text) rebase(*element.text, part);
            if (element.table) {
                for (auto& row : element.table->rows) {
                    for (TableCell& cell : row) rebase(cell.text, part);
                }
            }
            if (element.chart) {
                remap(element.chart->part.path);
                remap(element.chart->externalData);
            }
            if (element.diagram) {
                Diagram& diagram = *element.diagram;
                for (auto* reference :
                     {&diagram.data, &diagram.layout, &diagram.quickStyle, &diagram.colors, &diagram.drawing}) {
                    remap(*reference);
                }
                const std::string drawing =
                    diagram.drawing && diagram.drawing->path ? diagram.drawing->path->str() : part;
                rebaseElements(diagram.elements, drawing);
            }
            rebaseElements(element.children, part);
        }
    }

    // Starts from the read-back slide and not the caller's, so that the model describes exactly
    // the parts that were copied.
    Slide baseline() const {
        Slide slide = readBack_->slides[position];
        const auto& notesPaths = readBack_->storage->notesPaths();
        const auto notes = notesPaths.find(slide.id);
        // Text in the notes has its field ids filed under the notes part; the slide part is the
        // fallback when there is none.
        const std::string notesPart = notes == notesPaths.end() ? slidePath_ : notes->second.str();
        slide.id = CanonicalText(importID_);
        // Assigned directly, so a layout without a counterpart becomes absent rather than keeping
        // a source path.
        if (slide.layoutPath) slide.layoutPath = mapped(slide.layoutPath);
        remap(slide.themeOverridePath);
        rebaseElements(slide.elements, slidePath_);
        if (slide.notes) rebase(*slide.notes, notesPart);
        return slide;
    }

    // A location inside a .rels part has no pathMap_ entry of its own; its new name is derived
    // from the part that owns it. A location in the slide part also gets the new slide id.
    ReferenceLocation location(const ReferenceLocation& old) const {
        ReferenceLocation moved = old;
        const std::optional<std::string> source = PPTXInventory::relationshipSource(old.part.str());
        if (source && pathMap_.contains(*source)) {
            moved.part = CanonicalText(OPCPackage::relationshipPart(pathMap_.at(*source)));
        } else if (const auto target = mapped(old.part)) {
            moved.part = *target;
        }
        if (old.part.str() == slidePath_) moved.slideID = CanonicalText(importID_);
        return moved;
    }

    PackageGraph cloneGraph() const {
        PackageGraph graph;
        for (const PackageReference& reference : graph_.references) {
            // References from shared parts are left out, since only copied parts belong to this
            // record.
            if (!visited_.contains(reference.sourcePart.str())) continue;
            PackageReference moved = reference;
            moved.location = location(reference.location);
            if (const auto source = mapped(reference.sourcePart)) moved.sourcePart = *source;
            // A target with no counterpart, such as one outside the copied parts, keeps its path.
            remap(moved.targetPart);
            graph.references.push_back(std::move(moved));
        }
        for (const ReferenceLocation& scope : graph_.unresolvedScopes) {
            if (visited_.contains(scope.part.str())) graph.unresolvedScopes.push_back(location(scope));
        }
        return graph;
    }

    std::string id_;
    const Presentation& source_;
    const Presentation& destination_;
    const SlideImportOptions& options_;
    bool duplicate_;

    // The source as written by prepare; package_ and readBack_ are both made from these bytes.
    SharedBytes bytes_;
    std::optional<Presentation> readBack_;
    std::optional<OPCPackage> package_;
    PackageLimits limits_;
    std::string slidePath_;
    PackageGraph graph_;
    std::string importID_;
    std::string lowerID_;
    std::string fingerprint_;
    bool sameSource_ = false;

    // From source part to its name in the destination, for copied and shared parts alike; visited_
    // holds the copied ones alone.
    std::map<std::string, std::string> pathMap_;
    std::set<std::string> visited_;  // ascending, the order parts are copied in
    std::vector<CloneSlideLink> links_;
    // From fingerprint and source path to the name of the copy. Holds entries of earlier clones as
    // well as this one's, and goes into the record so that the next import can share them.
    std::map<CanonicalText, CanonicalText> origins_;
    // Parts owned by clones whose slides are still shown in the destination.
    std::set<std::string> carried_;
    std::set<std::string> notesMasters_;
    // From source slide id to destination slide id.
    std::map<CanonicalText, CanonicalText> slideLinks_;
    std::map<std::string, CanonicalText> pathToID_;
    // By source part, then from old field id to the renewed one.
    std::map<std::string, std::map<std::string, std::string>> fieldIDs_;
    std::int64_t counter_ = 0;
    std::map<CanonicalText, SharedBytes> parts_;
    std::map<CanonicalText, CanonicalText> contentTypes_;
};

// The checks made before anything is written or read back.
std::size_t checkInputs(std::string_view id, const Presentation& source, const Presentation& destination,
                        std::int64_t insertAt, const SlideImportOptions& options, bool duplicate,
                        PresentationFormat format) {
    Platform::checkCancellation();
    source.validateIdentities();
    // An index equal to the number of slides is valid and appends.
    if (insertAt < 0 || insertAt > static_cast<std::int64_t>(destination.slides.size())) {
        throw SlideError::invalidModel("取り込みの挿入位置が不正です");
    }
    const auto found = std::find_if(source.slides.begin(), source.slides.end(),
                                    [&](const Slide& slide) { return slide.id == CanonicalText(id); });
    if (found == source.slides.end()) throw SlideError::slideNotFound(std::string(id));
    // Written this way round so that a NaN counts as a difference.
    if (!(source.size.width == destination.size.width && source.size.height == destination.size.height)) {
        throw SlideError::unsafeEdit("異なるスライド寸法の取り込みは未対応です");
    }
    const std::optional<PresentationFormat> sourceFormat = source.sourceFormat();
    // The format limits apply between documents; a duplicate stays in its own and may have another
    // format. A source with no known format is let through.
    if (!duplicate &&
        (format != PresentationFormat::pptx || (sourceFormat && *sourceFormat != PresentationFormat::pptx))) {
        throw SlideError::unsafeEdit("別文書の取り込みはPPTX同士に限ります");
    }
    // Adding parts would invalidate a signature in the destination, and a signed source is refused
    // as well.
    if (signedPackage(destination) || signedPackage(source)) {
        throw SlideError::unsafeEdit("署名付き文書のスライド取り込みは未対応です");
    }
    for (const auto& [from, to] : options.slideLinks) {
        // Both ends of each pair must exist. The imported slide may not be mapped by the caller,
        // because gatherTables points links to it at the new copy.
        if (!holdsSlide(source, from) || !holdsSlide(destination, to) || from == CanonicalText(id)) {
            throw SlideError::invalidModel("スライドリンク対応表の対象が不正です");
        }
    }
    return static_cast<std::size_t>(found - source.slides.begin());
}

}  // namespace

CanonicalText importSlide(std::string_view id, const Presentation& source, Presentation& destination,
                          std::optional<std::int64_t> index, const SlideImportOptions& options, bool duplicate,
                          PresentationFormat format, const std::function<void()>& afterTrialWrite) {
    // Without an index the slide goes to the end.
    const std::int64_t insertAt = index.value_or(static_cast<std::int64_t>(destination.slides.size()));
    Clone clone(id, source, destination, options, duplicate);
    clone.position = checkInputs(id, source, destination, insertAt, options, duplicate, format);
    clone.prepare();
    clone.walk();
    SlideClone record = clone.record();

    // All changes go into a copy, so an exception from here on does not touch the caller's
    // destination.
    Presentation result = destination;
    const CanonicalText newID(clone.importID());
    // The baseline is copied into the slide list before the record is moved into the map on the
    // next line; after the move it would be empty.
    result.slides.insert(result.slides.begin() + insertAt, record.baseline);
    result.slideClones[newID] = std::move(record);
    // The written bytes are dropped. The write is made for its checks: it throws when the new
    // slide cannot be saved with the rest.
    PPTXWriter(result, format, trialOptions()).write();
    if (afterTrialWrite) afterTrialWrite();
    // Last chance to cancel; after this the destination is replaced in one move.
    Platform::checkCancellation();
    destination = std::move(result);
    return newID;
}

CanonicalText importSlide(std::string_view id, const Presentation& source, Presentation& destination,
                          std::optional<std::int64_t> index, const SlideImportOptions& options, bool duplicate,
                          PresentationFormat format) {
    // The empty function is tested before the call, so nothing runs after the trial write.
    return importSlide(id, source, destination, index, options, duplicate, format, {});
}

}  // namespace SlidePPTX::PPTXCloner
