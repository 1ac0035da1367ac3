// Creation of the inheritance resolver and the resolution of one slide: its
// chain of layout, master and theme, colour map, background and decorations.
#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>

#include <memory>
#include <mutex>
#include <optional>

#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "InheritanceResolver.hpp"
#include "InheritedBackground.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::Color;
using SlideCore::Element;
using SlideCore::Fill;
using SlideCore::SlideError;
using SlideCore::ThemePart;

namespace {

// The package the typed reads of one resolver go through: the session the
// presentation was read with when the caller hands it in, else the preserved
// package opened once, at the first read. Its directory, content types and
// parsed shared parts then serve every layout and master.
class SourceSession {
public:
    explicit SourceSession(std::shared_ptr<const SlidePPTX::ReadSession> given) : session_(std::move(given)) {}

    // Gives the held session while it covers the same archive as the storage, else opens one over
    // the storage and keeps that instead. The lock guards the swap between concurrent reads, and
    // the returned shared pointer keeps a session alive for its reader even after a later call
    // replaces it.
    std::shared_ptr<const SlidePPTX::ReadSession> of(const SlideCore::Preservation& storage) {
        const std::lock_guard lock(mutex_);
        if (!session_ || !session_->package().archive().isSameArchive(storage.archive())) {
            // No bytes of its own: the archive reads what the parts need, in place when it reads the file so.
            session_ = std::make_shared<const SlidePPTX::ReadSession>(
                nullptr, SlideCore::OPCPackage(storage.archive(), storage.limits()), storage.limits());
        }
        return session_;
    }

private:
    std::mutex mutex_;
    std::shared_ptr<const SlidePPTX::ReadSession> session_;
};

// Makes a new reader over the shared session for each call. Throws for anything but PPTX or PPTM,
// and for a presentation without a preserved package, before any part is read.
SlidePPTX::PPTXReader openReader(const SlideCore::Presentation& presentation, SourceSession& source) {
    const auto format = presentation.sourceFormat();
    const bool pptx = format == SlideCore::PresentationFormat::pptx || format == SlideCore::PresentationFormat::pptm;
    if (!pptx || !presentation.storage) {
        throw SlideError::unsupportedContainer("この形式のmaster/layout読取は未対応です");
    }
    const auto& storage = *presentation.storage;
    SlidePPTX::PPTXReader reader(source.of(storage), SlideCore::ReadOptions(storage.limits(), true));
    // Parts that cloned slides brought win over the source package, as in Presentation::asset.
    for (const auto& [id, clone] : presentation.slideClones) {
        for (const auto& [path, bytes] : clone.parts) {
            // Entries without bytes are skipped, and when two clones bring the same path, the
            // first one met stays.
            if (bytes) reader.extraParts.try_emplace(path, *bytes);
        }
    }
    return reader;
}

// Renames a key. Nothing happens when the old key is absent, and an entry already under the new
// key is replaced. The value is moved out before the erase, which would destroy it.
template <class Value>
void moveEntry(std::map<std::string, Value>& table, const std::string& from, const std::string& to) {
    const auto found = table.find(from);
    if (found == table.end()) return;
    Value value = std::move(found->second);
    table.erase(found);
    table.insert_or_assign(to, std::move(value));
}

}  // namespace

TypedPartReads TypedPartReads::pptxReader(std::shared_ptr<const SlidePPTX::ReadSession> session) {
    // Each read has a reader of its own, so its warnings are those of that one part.
    auto opened = std::make_shared<SourceSession>(std::move(session));
    // Both functions hold the same SourceSession, so a package opened for a layout also serves the
    // masters, and it lives as long as either function does.
    return TypedPartReads{
        .layout =
            [opened](const SlideCore::Presentation& presentation, const std::string& path) {
                const SlidePPTX::PPTXReader reader = openReader(presentation, *opened);
                SlideCore::SlideLayoutPart part = reader.layout(path);
                // The warnings are collected after the part has been read, so that they cover that
                // read.
                return SlideCore::SlideLayoutReadResult(std::move(part), reader.warnings->result());
            },
        .master =
            [opened](const SlideCore::Presentation& presentation, const std::string& path) {
                const SlidePPTX::PPTXReader reader = openReader(presentation, *opened);
                SlideCore::SlideMasterPart part = reader.master(path);
                return SlideCore::SlideMasterReadResult(std::move(part), reader.warnings->result());
            },
    };
}

// Copies the presentation, so the resolver does not depend on the caller's object staying alive;
// the overload taking a shared pointer avoids that copy.
PPTXInheritance::PPTXInheritance(const SlideCore::Presentation& presentation, const LayoutOptions& options,
                                 std::shared_ptr<const SlidePPTX::ReadSession> session)
    : PPTXInheritance(std::make_shared<const SlideCore::Presentation>(presentation), options, std::move(session)) {}

PPTXInheritance::PPTXInheritance(std::shared_ptr<const SlideCore::Presentation> presentation,
                                 const LayoutOptions& options, std::shared_ptr<const SlidePPTX::ReadSession> session)
    : state_(std::make_unique<InheritanceResolver>(std::move(presentation), options, TypedPartReads{},
                                                   std::move(session))) {}

// A function left empty in these reads is replaced by the package reader in the resolver's
// constructor, so a caller can supply just one of the two.
PPTXInheritance::PPTXInheritance(const SlideCore::Presentation& presentation, const LayoutOptions& options,
                                 TypedPartReads reads)
    : state_(std::make_unique<InheritanceResolver>(std::make_shared<const SlideCore::Presentation>(presentation),
                                                   options, std::move(reads))) {}

// Defined here, where InheritanceResolver is a complete type, since deleting the held resolver
// needs its destructor.
PPTXInheritance::~PPTXInheritance() = default;

InheritedSlide PPTXInheritance::resolve(const SlideCore::Slide& slide) {
    return state_->resolve(slide);
}

std::size_t PPTXInheritance::parsedPartCount() const {
    return state_->parts.parseCount();
}

// Prepares what all slides share: the typed reads, the part store and the table from slide id to
// slide part. The presentation reference is bound to the object that sharedPresentation keeps
// alive, so that pointer has to be initialised first. The session is passed on as a copy because
// the body still needs it.
InheritanceResolver::InheritanceResolver(std::shared_ptr<const SlideCore::Presentation> presentation_,
                                         const LayoutOptions& options_, TypedPartReads reads_,
                                         std::shared_ptr<const SlidePPTX::ReadSession> session_)
    : sharedPresentation(std::move(presentation_)),
      presentation(*sharedPresentation),
      options(options_),
      reads(std::move(reads_)),
      parts(presentation, options.maxFileBytes, session_) {
    const TypedPartReads reader = TypedPartReads::pptxReader(session_);
    if (!reads.layout) reads.layout = reader.layout;
    if (!reads.master) reads.master = reader.master;
    const auto format = presentation.sourceFormat();
    // For other formats the slide table stays empty, so resolve hands each slide back unchanged
    // instead of failing.
    if (format != SlideCore::PresentationFormat::pptx && format != SlideCore::PresentationFormat::pptm) return;
    // The empty part name asks for the relationships of the package itself, which lead to the main
    // part.
    const std::optional<std::string> mainPath = target("", "officeDocument");
    if (!mainPath) throw SlideError::corruptedPackage("プレゼンテーションの参照がありません");
    main = &parts.tree(*mainPath, "presentation");
    if (parts.isAsRead()) {
        // The reader already paired each slide id with its part, from this same
        // package: a large deck's presentation relationships are not parsed again.
        for (const auto& [id, path] : presentation.storage->slidePaths()) slidePaths.emplace(id.str(), path.str());
        return;
    }
    // Pairs ids with parts by way of the relationships: an sldId with id 256 and relationship id
    // rId2 is stored as 256 with the path of the slide relationship rId2. An entry lacking either
    // id is skipped, and its slide then counts as having no source part.
    const auto& presentationRels = parts.rels(*mainPath);
    const InheritanceXML* list = main->child("sldIdLst");
    if (!list) return;
    for (const InheritanceXML* entry : list->named("sldId")) {
        const std::string* id = entry->attr("id");
        const std::string* relationshipID = entry->relationship("id");
        if (!id || !relationshipID) continue;
        for (const auto& relationship : presentationRels) {
            if (relationship.id != *relationshipID || relationship.type != "slide") continue;
            // For a repeated slide id the first path stays, and an external target adds no entry.
            if (relationship.path) slidePaths.emplace(*id, *relationship.path);
            break;
        }
    }
}

// Follows the one relationship of this type. None gives no path, an external one gives a notice
// and no path, and a second one throws, since choosing either could inherit from the wrong part.
std::optional<std::string> InheritanceResolver::target(const std::string& part, std::string_view type) {
    const InheritanceRelationship* single = nullptr;
    for (const auto& relationship : parts.rels(part)) {
        if (relationship.type != type) continue;
        if (single) throw SlideError::invalidRelationship(part, std::string(type) + " の参照が複数あります");
        single = &relationship;
    }
    if (!single) return std::nullopt;
    if (!single->path) {
        warn("layout.inheritanceReference", "外部の " + std::string(type) + " は取得せず、継承を未解決として扱います。",
             std::nullopt);
    }
    return single->path;
}

void InheritanceResolver::warn(std::string code, std::string message, NoticeTarget elementID) {
    notices.warn(std::move(code), std::move(message), std::move(elementID));
}

// Resolves one slide in steps that build on each other: the chain is read first, readThemes then
// adds the master tree and the theme, and the colour map, the background and the elements come
// after that. The caller's slide is not changed; background and elements are set on a copy.
InheritedSlide InheritanceResolver::resolve(const SlideCore::Slide& slide) {
    startSlide(slide.id.str());

    const auto slidePath = slidePaths.find(slide.id.str());
    if (slidePath == slidePaths.end()) {
        // Only a slide that names a layout has something to inherit, so only then is the missing
        // source part reported.
        if (slide.layoutPath) {
            warn("layout.inheritanceReference", "スライドの原本参照がないため、継承を解決できません。", std::nullopt);
        }
        return InheritedSlide{.slide = slide, .notices = notices.list()};
    }
    SlideChain chain = readChain(slide, slidePath->second);
    reportReaderDiagnostics(chain);
    readThemes(chain);
    slideTheme.colorMap = colorMapOf(chain);
    SlideCore::Slide result = slide;
    inheritBackground(result, chain, fills(), notices);
    // The tables returned below are read after this call, as drawing the elements is what fills
    // and renames their entries.
    result.elements = drawnElements(slide, chain);
    return InheritedSlide{.slide = std::move(result),
                          .theme = slideTheme.theme,
                          .colorMap = slideTheme.colorMap,
                          .notices = notices.list(),
                          .textOverflows = textOverflows,
                          .presetAdjustments = presetAdjustments,
                          .lineFormatting = lineFormatting,
                          .svgImagePaths = svgImagePaths};
}

// Drops everything that belongs to the previous slide. The typed layout and master reads and the
// parsed parts are kept, so the next slide of the same layout does not read them again.
void InheritanceResolver::startSlide(std::string id) {
    notices.startSlide(std::move(id));
    textOverflows.clear();
    presetAdjustments.clear();
    lineFormatting.clear();
    svgImagePaths.clear();
    slideTheme = SlideTheme{};
    layoutElements.clear();
    masterElements.clear();
    layoutModels.clear();
    masterModels.clear();
    masterTextStyles.clear();
}

// Finds the slide's layout and master and loads their typed reads through the caches. It also
// copies their elements into the resolver and indexes them by id. The chain's masterTree is not
// set here but in readThemes.
SlideChain InheritanceResolver::readChain(const SlideCore::Slide& slide, const std::string& slidePath) {
    SlideChain chain{.slidePath = slidePath, .slideTree = &parts.tree(slidePath, "sld")};
    // A layout path on the slide itself wins, and the slide's slideLayout relationship is then not
    // consulted.
    chain.layoutPath =
        slide.layoutPath ? std::optional<std::string>(slide.layoutPath->str()) : target(slidePath, "slideLayout");
    if (chain.layoutPath) {
        auto cached = layouts.find(*chain.layoutPath);
        if (cached == layouts.end()) {
            cached = layouts.emplace(*chain.layoutPath, reads.layout(presentation, *chain.layoutPath)).first;
        }
        chain.layoutRead = &cached->second;
        chain.layoutTree = &parts.tree(*chain.layoutPath, "sldLayout");

        // The typed read and the raw reference must name the same master.
        const auto& typed = chain.layoutRead->layout().masterPath;
        const std::optional<std::string> raw = target(*chain.layoutPath, "slideMaster");
        // Neither side naming a master is accepted and leaves the chain without one. If only one
        // names it, or the two paths differ, the read is refused, since elements and raw XML would
        // come from different masters.
        if (typed || raw) {
            if (!typed || !raw || typed->str() != *raw) {
                throw SlideError::invalidRelationship(*chain.layoutPath, "型付き読取とマスター参照が一致しません");
            }
            chain.masterPath = raw;
            auto master = masters.find(*raw);
            if (master == masters.end()) master = masters.emplace(*raw, reads.master(presentation, *raw)).first;
            chain.masterRead = &master->second;
        }
    }
    if (chain.layoutRead) layoutElements = chain.layoutRead->layout().elements;
    if (chain.masterRead) {
        masterElements = chain.masterRead->master().elements;
        masterTextStyles = chain.masterRead->master().textStyles;
    }
    // Indexes elements with their children at any depth. A parent is entered before its children,
    // and for a repeated id the first element met stays.
    const std::function<void(const std::vector<Element>&, std::unordered_map<std::string, const Element*>&)> index =
        [&](const std::vector<Element>& elements, std::unordered_map<std::string, const Element*>& models) {
            for (const Element& element : elements) {
                models.try_emplace(element.id.str(), &element);
                index(element.children, models);
            }
        };
    // The indexes hold pointers into layoutElements and masterElements, so they are built after
    // both are assigned; changing either vector later would leave them dangling.
    index(layoutElements, layoutModels);
    index(masterElements, masterModels);
    return chain;
}

// The typed reads are cached, so every slide of a layout or master repeats its warnings.
void InheritanceResolver::reportReaderDiagnostics(const SlideChain& chain) {
    std::vector<SlideCore::SlideDiagnostic> diagnostics;
    if (chain.masterRead) diagnostics = chain.masterRead->diagnostics();
    if (chain.layoutRead) {
        const auto layoutDiagnostics = chain.layoutRead->diagnostics();
        diagnostics.insert(diagnostics.end(), layoutDiagnostics.begin(), layoutDiagnostics.end());
    }
    for (const auto& diagnostic : diagnostics) {
        const auto& element = diagnostic.location.elementID;
        // Uses the code prefix that LayoutEngine gives its reader notices, but the message names
        // the part without a count.
        warn("reader." + diagnostic.code.rawValue.str(),
             diagnostic.message.str() + " (" + diagnostic.location.part.str() + ")",
             element ? std::optional<std::string>(element->str()) : std::nullopt);
    }
}

// The master's theme, then the theme overrides of layout and slide.
void InheritanceResolver::readThemes(SlideChain& chain) {
    const std::string missingTheme = "マスターに対応するテーマ参照がありません。文書内の別テーマは代用しません。";
    if (!chain.masterPath) {
        warn("layout.inheritanceReference", "レイアウトまたはマスターの参照がないため、継承の一部は未解決です。",
             std::nullopt);
        warn("layout.themeReference", missingTheme, std::nullopt);
    } else {
        // Set even when the master has no theme, because the master's decorations and the
        // elements' inheritance use this tree too.
        chain.masterTree = &parts.tree(*chain.masterPath, "sldMaster");
        if (const auto themePath = target(*chain.masterPath, "theme")) {
            const InheritanceXML& themeTree = parts.tree(*themePath, "theme");
            slideTheme.theme = themeOver(slideTheme.theme, themeTree, *themePath, presentation.sourceThemes(), notices);
            const InheritanceXML* elements = themeTree.child("themeElements");
            // Points into the parsed theme tree, with no copy made; a theme without themeElements
            // leaves no format scheme.
            slideTheme.formatScheme = elements ? elements->child("fmtScheme") : nullptr;
        } else {
            warn("layout.themeReference", missingTheme, std::nullopt);
        }
    }
    std::vector<std::string> overridden;
    if (chain.layoutPath) overridden.push_back(*chain.layoutPath);
    // The slide comes last, so its override is laid over the layout's.
    overridden.push_back(chain.slidePath);
    for (const auto& path : overridden) {
        const auto overridePath = target(path, "themeOverride");
        if (!overridePath) continue;
        const InheritanceXML& overrideTree = parts.tree(*overridePath, "themeOverride");
        slideTheme.theme =
            themeOver(slideTheme.theme, overrideTree, *overridePath, presentation.sourceThemes(), notices);
        // In an override the scheme is a direct child of the root, not under themeElements as in a
        // theme. An override without one keeps the scheme found so far.
        if (const InheritanceXML* scheme = overrideTree.child("fmtScheme")) slideTheme.formatScheme = scheme;
    }
}

// Master decorations, layout decorations, then the slide's own elements in their effective form.
std::vector<Element> InheritanceResolver::drawnElements(const SlideCore::Slide& slide, const SlideChain& chain) {
    std::vector<Element> elements;
    // The typed flag decides when present, else the raw attribute does. Only a stated false hides
    // the shapes; a missing attribute shows them.
    const bool hidesMaster = slide.showMasterShapes
                                 ? !*slide.showMasterShapes
                                 : chain.slideTree->boolean("showMasterSp") == std::optional<bool>(false);
    // The slide's flag drops the decorations of master and layout alike, while the layout's own
    // flag drops just the master's.
    if (!hidesMaster) {
        const bool layoutHidesMaster =
            chain.layoutRead && chain.layoutRead->layout().showMasterShapes == std::optional<bool>(false);
        if (!layoutHidesMaster && chain.masterTree) {
            const std::vector<Element> shapes = masterElements;
            auto drawn = decorations(shapes, *chain.masterTree, *chain.masterPath, chain.masterTree);
            elements.insert(elements.end(), drawn.begin(), drawn.end());
        }
        if (chain.layoutTree) {
            const std::vector<Element> shapes = layoutElements;
            auto drawn = decorations(shapes, *chain.layoutTree, *chain.layoutPath, chain.masterTree);
            elements.insert(elements.end(), drawn.begin(), drawn.end());
        }
    }
    const ShapeIndex& slideShapes = shapeIndexes.root(*chain.slideTree);
    for (const Element& element : slide.elements) {
        const auto raw = slideShapes.find(element.id.str());
        // An element without a raw shape of the same id is still drawn, with null in place of its
        // XML.
        elements.push_back(effective(element, raw == slideShapes.end() ? nullptr : raw->second, chain.layoutTree,
                                     chain.masterTree, chain.slidePath));
    }
    return elements;
}

// Gives the shapes of a master or layout that are drawn as they stand, in effective form and with
// ids of their own. Placeholders at the top level are left out, as they only lend their properties
// to slide elements; members of groups are not tested for this.
std::vector<Element> InheritanceResolver::decorations(const std::vector<Element>& elements, const InheritanceXML& root,
                                                      const std::string& part, const InheritanceXML* master) {
    // Projects one element and its members; `raws` are the raw shapes its own raw node lies among.
    const std::function<Element(const Element&, const ShapeIndex*)> project = [&](const Element& element,
                                                                                  const ShapeIndex* raws) {
        const std::string oldID = element.id.str();
        // Ids repeat between parts: shape 4 of the master and shape 4 of the slide would share one
        // entry in the tables. The part path in front keeps them apart.
        const std::string newID = part + "#" + oldID;
        // The empty iterator is never compared, because the next line tests raws first.
        const auto found = raws ? raws->find(oldID) : ShapeIndex::const_iterator{};
        const InheritanceXML* raw = raws && found != raws->end() ? found->second : nullptr;
        // The layout is passed as null even for the layout's own shapes, so they have only the
        // master to inherit from.
        Element projected = effective(element, raw, nullptr, master, part);
        projected.id = newID;
        moveEntry(textOverflows, oldID, newID);
        // Table cells: the keys "<id>/<row>/<column>", which sort between "<id>/" and "<id>0".
        const auto cells = textOverflows.lower_bound(oldID + "/");
        // The keys are collected before any is moved, since moveEntry erases from the map this
        // loop walks. For id 4, the key 4/0/1 is taken, while 40 and 40/0/1 lie past the end of
        // the range.
        std::vector<std::string> cellKeys;
        for (auto entry = cells; entry != textOverflows.end() && entry->first < oldID + "0"; ++entry) {
            cellKeys.push_back(entry->first);
        }
        // Only the id in front is exchanged, so the row and column stay: 4/0/1 becomes the new id
        // followed by /0/1.
        for (const auto& key : cellKeys) moveEntry(textOverflows, key, newID + key.substr(oldID.size()));
        moveEntry(presetAdjustments, oldID, newID);
        moveEntry(lineFormatting, oldID, newID);
        moveEntry(svgImagePaths, oldID, newID);

        std::vector<Element> members;
        // Members are looked up among the shapes of their own raw group. When the group has no raw
        // node, its members get none either, but they are still projected and renamed.
        for (const Element& member : element.children)
            members.push_back(project(member, raw ? &shapeIndexes.group(*raw) : nullptr));
        projected.children = std::move(members);
        return projected;
    };
    std::vector<Element> drawn;
    const ShapeIndex& raws = shapeIndexes.root(root);
    for (const Element& element : elements) {
        if (!element.placeholder) drawn.push_back(project(element, &raws));
    }
    return drawn;
}

}  // namespace Orvessa::PresentationLayout
