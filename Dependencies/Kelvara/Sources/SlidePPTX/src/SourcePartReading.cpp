/*
 * Reads a single slide layout or slide master from the package behind a presentation. The free
 * functions build a short-lived PPTXReader over the source bytes, let it parse the one requested
 * part, and return that part with the warnings the reader gathered on the way. Parsing checks the
 * root element first, then resolves the part's relationships, which the shape tree and the links
 * to other parts depend on, and last builds the model object. The async forms run the same calls
 * on a pool.
 */
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/SourcePartReading.hpp>

#include <array>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/CodecSet.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

#include "AttributeValues.hpp"
#include "EffectReading.hpp"
#include "FillReading.hpp"
#include "NodeLookup.hpp"
#include "ShapeTreeReading.hpp"
#include "TextPropertyReading.hpp"
#include "UnreadChildren.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The background of a layout or master: its own fill, then its reference
// into the theme's background styles.
std::pair<std::optional<Fill>, std::optional<StyleReference>> background(const PPTXReader& reader,
                                                                         const MarkupNode& commonSlideData,
                                                                         std::string_view part) {
    const Node node = commonSlideData.child("bg");
    const Node properties = childOf(node, "bgPr");
    const Node reference = childOf(node, "bgRef");
    // The two halves are independent: either, both or neither may be present, and an absent
    // element gives an empty optional.
    return {properties ? readFill(reader, properties, part) : std::nullopt,
            reference ? readStyleReference(reader, reference, part) : std::nullopt};
}

// A fresh reader over the presentation's source package, with the parts of
// its slide clones taking precedence.
PPTXReader sourcePartReader(const Presentation& presentation) {
    // Cancellation is checked once, before a package is opened or written.
    Platform::checkCancellation();
    const std::optional<PresentationFormat> format = presentation.sourceFormat();
    // Only these two formats are refused. An absent source format passes, so a presentation that
    // was not read from a file still reaches the storage check below.
    if (format == PresentationFormat::odp || format == PresentationFormat::keynote) {
        throw SlideError::unsafeEdit("この形式のmaster/layout読取は未対応です");
    }
    if (!presentation.storage) {
        // Without a source package the slide clones are the only place an original master or
        // layout can come from, so having neither is an error.
        if (presentation.slideClones.empty()) throw SlideError::missingPart("原本master/layout");
        const CodecSet codecs({pptxCodec()});
        // The presentation is written out as a complete package and read back, so the requested
        // path is looked up in the written result.
        const SharedBytes written = codecs.write(presentation, std::nullopt, WriteOptions(false, true)).data;
        const PackageLimits limits;
        // There is no storage to take limits from, so the default ones serve both for opening the
        // package and for the read options.
        return PPTXReader(written, OPCPackage(written, limits), ReadOptions(limits, true));
    }
    const Preservation& storage = *presentation.storage;
    // The limits kept with the storage are used again here, for the package and for the read
    // options alike.
    PPTXReader reader(storage.data(), OPCPackage(storage.data(), storage.limits()),
                      ReadOptions(storage.limits(), true));
    for (const auto& [id, clone] : presentation.slideClones) {
        for (const auto& [path, bytes] : clone.parts) {
            // An entry without bytes is skipped and adds no override for its path.
            if (bytes) reader.extraParts.emplace(path, *bytes);
        }
        for (const auto& [path, type] : clone.contentTypes) reader.extraTypes.emplace(path, type.str());
    }
    return reader;
}

}  // namespace

SlideLayoutPart PPTXReader::layout(std::string_view path) const {
    const Node root = tree(path);
    // A root other than sldLayout leaves cSld null, so the wrong kind of part ends in the same
    // error as a layout without a shape tree.
    const Node cSld = isPresentationElement(*root, "sldLayout") ? root->child("cSld") : nullptr;
    const Node spTree = childOf(cSld, "spTree");
    // Past this check cSld is non-null too, because spTree was found under it. The dereferences of
    // cSld below rely on that.
    if (!spTree) throw SlideError::corruptedPackage("不正なlayout: " + std::string(path));
    const Relationships rels = relationships(path);
    // The names are the children this method takes care of. A child that is newly read here has to
    // be added, or it would still be reported as unread.
    reportUnreadChildren(*this, *root, {"cSld", "clrMapOvr"}, path);

    // The set starts empty for each part, so nothing carries over from another part read with the
    // same reader.
    std::set<std::string> ids;
    std::vector<Element> shapes = readElements(*this, spTree, rels, path, std::nullopt, ids);
    auto [backgroundFill, backgroundReference] = background(*this, *cSld, path);
    auto [override, keepsMasterMapping] = colorMapOverride(*root);
    const std::optional<std::string> type = root->attr("type");
    // A missing name becomes an empty string, while a missing type stays an empty optional.
    return SlideLayoutPart(path, cSld->attr("name").value_or(""), firstPath(rels, "slideMaster"),
                           firstPath(rels, "themeOverride"), std::move(shapes), std::move(backgroundFill),
                           std::move(backgroundReference), std::move(override), keepsMasterMapping,
                           optionalFlag(root->attr("showMasterSp")),
                           type ? std::optional<CanonicalText>(*type) : std::nullopt);
}

// Follows the same steps as layout() and adds what a master alone holds here: the text styles, the
// color map and the ordered list of its layouts.
SlideMasterPart PPTXReader::master(std::string_view path) const {
    const Node root = tree(path);
    const Node cSld = isPresentationElement(*root, "sldMaster") ? root->child("cSld") : nullptr;
    const Node spTree = childOf(cSld, "spTree");
    if (!spTree) throw SlideError::corruptedPackage("不正なmaster: " + std::string(path));
    const Relationships rels = relationships(path);

    std::map<CanonicalText, TextListStyle> textStyles;
    const Node styles = root->child("txStyles");
    for (const std::string_view name : std::array<std::string_view, 3>{"titleStyle", "bodyStyle", "otherStyle"}) {
        const Node style = childOf(styles, name);
        // A missing style gets no entry in the map, so a lookup must allow for an absent key.
        if (!style) continue;
        if (std::optional<TextListStyle> read = readListStyle(*this, style, path))
            textStyles.emplace(name, std::move(*read));
    }

    std::vector<CanonicalText> layouts;
    // A master without this list gets an empty vector, which is not an error.
    if (const Node list = root->child("sldLayoutIdLst")) {
        for (const Node& entry : list->named("sldLayoutId")) {
            const std::optional<std::string> id = entry->rel("id");
            const auto found = id ? rels.find(*id) : rels.end();
            // The end test has to come first, because the other two dereference found. One entry
            // that does not lead to a slideLayout path fails the whole master instead of being
            // dropped from the list.
            if (found == rels.end() || found->second.type != CanonicalText("slideLayout") || !found->second.path) {
                throw SlideError::invalidRelationship(std::string(path), "masterのlayout参照が不正です");
            }
            layouts.push_back(*found->second.path);
        }
    }
    reportUnreadChildren(*this, *root, {"cSld", "clrMap", "txStyles", "sldLayoutIdLst"}, path);

    std::set<std::string> ids;
    std::vector<Element> shapes = readElements(*this, spTree, rels, path, std::nullopt, ids);
    auto [backgroundFill, backgroundReference] = background(*this, *cSld, path);
    return SlideMasterPart(path, cSld->attr("name").value_or(""), firstPath(rels, "theme"), std::move(shapes),
                           std::move(backgroundFill), std::move(backgroundReference),
                           attributeMap(root->child("clrMap")), std::move(textStyles), std::move(layouts));
}

SlideLayoutReadResult readLayout(const Presentation& presentation, std::string_view path) {
    const PPTXReader reader = sourcePartReader(presentation);
    // The part is read in a statement of its own, before the warnings are collected. Within one
    // argument list the evaluation order is unspecified, and the warnings could be taken before
    // the reading had added any.
    SlideLayoutPart layout = reader.layout(path);
    return SlideLayoutReadResult(std::move(layout), reader.warnings->result());
}

SlideMasterReadResult readMaster(const Presentation& presentation, std::string_view path) {
    const PPTXReader reader = sourcePartReader(presentation);
    // As in readLayout, the master has to be read before the warnings are asked for.
    SlideMasterPart master = reader.master(path);
    return SlideMasterReadResult(std::move(master), reader.warnings->result());
}

std::future<SlideLayoutReadResult> readLayoutAsync(Presentation presentation, std::string path) {
    // The task owns the presentation and the path it was given, so the caller need not keep its
    // own arguments alive until the future is ready.
    return Platform::runOnPool(
        [presentation = std::move(presentation), path = std::move(path)] { return readLayout(presentation, path); });
}

std::future<SlideMasterReadResult> readMasterAsync(Presentation presentation, std::string path) {
    return Platform::runOnPool(
        [presentation = std::move(presentation), path = std::move(path)] { return readMaster(presentation, path); });
}

}  // namespace SlidePPTX
