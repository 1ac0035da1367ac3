/*
 * Turns one slide part into the model's Slide, following its relationships to the layout, theme
 * override, notes and comments. The shape tree is read first, then the slide's own settings, then
 * the linked parts, and last the root's remaining children, which become a transition, timing or a
 * kept feature descriptor. Optional fields stay unset when nothing was found, and createSlide and
 * patchSlide depend on that: the first refuses fields that are set, the second compares them with
 * the original.
 */
#include <SlidePPTX/PPTXReader.hpp>

#include <tuple>
#include <utility>

#include <SlideCore/SlideError.hpp>

#include "AdvancedReading.hpp"
#include "AttributeValues.hpp"
#include "EffectReading.hpp"
#include "FillReading.hpp"
#include "NodeLookup.hpp"
#include "ReaderWarnings.hpp"
#include "ShapeTreeReading.hpp"
#include "TextReading.hpp"
#include "UnreadChildren.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Notes shapes whose text is read: every shape except placeholders of a type
// other than "body" (the slide image, the title, numbers and the like).
bool carriesNotesText(const MarkupNode& shape) {
    const Node placeholder = childOf(childOf(shape.child("nvSpPr"), "nvPr"), "ph");
    const std::optional<std::string> type = placeholder ? placeholder->attr("type") : std::nullopt;
    // A placeholder without a type attribute gives the same empty value as a shape without a
    // placeholder, so both are read. A slide number, with type "sldNum", is not.
    return !type || *type == "body";
}

}  // namespace

Slide PPTXReader::readSlide(const std::string& id, std::string_view path) const {
    const Node root = tree(path);
    // A root of the wrong kind leaves cSld null, and childOf passes that on, so a wrong root, a
    // missing cSld and a missing shape tree all end in the one error below.
    const Node cSld = isPresentationElement(*root, "sld") ? root->child("cSld") : nullptr;
    const Node spTree = childOf(cSld, "spTree");
    if (!spTree) throw SlideError::corruptedPackage("スライド本体がありません: " + std::string(path));
    const Relationships rels = relationships(path);

    std::set<std::string> ids;
    std::vector<Element> shapes = readElements(*this, spTree, rels, path, id, ids);
    // A background holds either bgPr, with its own fill, or bgRef, which points into the theme.
    // With bgRef the fill stays unset and only backgroundReference is filled in further down.
    const Node background = cSld->child("bg");
    const Node backgroundProperties = childOf(background, "bgPr");
    std::optional<Fill> backgroundFill =
        backgroundProperties ? readFill(*this, backgroundProperties, path) : std::nullopt;

    Slide slide{.id = id,
                .name = cSld->attr("name").value_or(""),
                .background = std::move(backgroundFill),
                .elements = std::move(shapes)};
    const std::optional<std::string> show = root->attr("show");
    // A missing attribute, "1" and "true" all leave the slide visible.
    slide.isHidden = show == "0" || show == "false";
    slide.layoutPath = firstPath(rels, "slideLayout");
    slide.showMasterShapes = optionalFlag(root->attr("showMasterSp"));
    std::tie(slide.colorMapOverride, slide.usesMasterColorMapping) = colorMapOverride(*root);
    const Node backgroundReference = childOf(background, "bgRef");
    if (backgroundReference) slide.backgroundReference = readStyleReference(*this, backgroundReference, path);
    slide.themeOverridePath = firstPath(rels, "themeOverride");

    if (const Relationship* notes = firstOfType(rels, "notesSlide"); notes && notes->path) {
        const std::string& notesPath = notes->path->str();
        // When notes are left out, slide.notes stays unset just as for a slide without notes; the
        // warning is what tells the two apart here.
        if (!options.includeNotes) {
            warnings->add(SlideWarning::Code::notesOmitted, notesPath, "notes",
                          "ノート読み取りを省略しました。保存では元パーツを保持します", std::nullopt, CanonicalText(id),
                          std::nullopt);
        } else {
            const Node notesRoot = tree(notesPath);
            if (!isPresentationElement(*notesRoot, "notes")) {
                throw SlideError::corruptedPackage("不正なnotes: " + notesPath);
            }
            TextBody body;
            std::optional<Relationships> notesRels;
            const Node notesTree = childOf(notesRoot->child("cSld"), "spTree");
            for (const Node& shape : notesTree ? notesTree->named("sp") : std::vector<Node>()) {
                const Node shapeText = shape->child("txBody");
                if (!carriesNotesText(*shape) || !shapeText) continue;
                // The notes relationships are loaded at the first shape that carries text and
                // reused for the later ones.
                if (!notesRels) notesRels = relationships(notesPath);
                TextBody read = readTextBody(*this, shapeText, *notesRels, notesPath);
                // Paragraphs of all accepted shapes are joined in document order, without a mark
                // of where one shape ended: shapes with 2 and 3 paragraphs give one body of 5.
                // Other properties of each text body are not carried over.
                for (Paragraph& paragraph : read.paragraphs) body.paragraphs.push_back(std::move(paragraph));
            }
            // This is set even when no text was found, so an existing but empty notes slide
            // differs from having none.
            slide.notes = std::move(body);
        }
    }

    CommentsAndFeatures found = readComments(*this, rels, path, id);
    if (!found.comments.empty()) slide.comments = std::move(found.comments);
    // Features found beside the comments come first in the list, and the root's unknown children
    // are appended after them.
    std::vector<NativeFeatureDescriptor> features = std::move(found.native);
    for (const Node& child : root->children()) {
        if (isPresentationElement(*child, "cSld") || isPresentationElement(*child, "clrMapOvr")) continue;
        if (isPresentationElement(*child, "transition")) {
            slide.transition = readTransition(*this, child, path, id);
        } else if (isPresentationElement(*child, "timing")) {
            slide.timing = readTiming(*this, child, path, id);
        } else {
            // Children such as extLst end up here: reported as unread, yet recorded so that the
            // model still shows they exist.
            warnings->add(SlideWarning::Code::unsupportedContent, path, child->name(), keptUnreadMessage, std::nullopt,
                          CanonicalText(id), std::nullopt);
            features.push_back(readNativeFeature(*this, child, rels, path));
        }
    }
    if (!features.empty()) slide.nativeFeatures = std::move(features);
    if (backgroundReference) {
        warnUninterpreted(*this, path, "bgRef", "テーマ背景参照を保持します。実効色は未解決です");
    }
    return slide;
}

}  // namespace SlidePPTX
