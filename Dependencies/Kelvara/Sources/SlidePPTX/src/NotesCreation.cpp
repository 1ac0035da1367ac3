/*
 * Builds notes slides and, where needed, the notes master they depend on. A new notes slide first
 * settles its master, then links itself to master and slide, renders the text, and repeats the
 * master's placeholders as shapes of its own. The master is sought in the preserved source, then
 * in the path remembered on the writer, then among the output's content types, and is generated as
 * a last resort. That remembered path lets several new notes slides share one generated master.
 */
#include "NotesCreation.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <Platform/Numbers.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/Preservation.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "PartTemplates.hpp"
#include "RelationshipWriting.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The notes master the preserved package's main part refers to.
std::optional<std::string> sourceNotesMaster(const Preservation& storage) {
    const OPCPackage package(storage.data(), storage.limits());
    for (const auto& [id, relationship] : package.relationships(package.mainPart())) {
        if (relationship.type == CanonicalText("notesMaster") && relationship.path) return relationship.path->str();
    }
    return std::nullopt;
}

// A notes master with the slide image, body and slide number placeholders new
// notes slides repeat, on the package's theme or, without one, a theme of its own.
std::string writeNotesMaster(WriterCore& writer) {
    const std::string part = writer.output.unique("ppt/notesMasters", "xml");
    struct Placeholder {
        const char* type;
        const char* id;
        const char* index;
        Rect frame;
    };
    // The frames read as x, y, width and height, stacked without overlap: the image ends at 55 +
    // 270 = 325, the body runs from 345 to 660, and the slide number starts at 685. The index
    // values are what newNotes later copies into each notes slide.
    static constexpr std::array<Placeholder, 3> placeholders = {{
        {"sldImg", "2", "2", {55, 55, 430, 270}},
        {"body", "3", "3", {55, 345, 430, 315}},
        {"sldNum", "4", "5", {430, 685, 55, 25}},
    }};
    std::string shapes;
    for (const Placeholder& placeholder : placeholders) {
        Element frame;
        frame.frame = placeholder.frame;
        shapes +=
            placeholderShape(placeholder.id, placeholder.type, placeholder.index,
                             XMLElement("p:spPr").with(PPTXXML::transform(frame, false) + presetGeometry("rect")));
    }
    const std::string body = XMLElement("p:cSld").with(XMLElement("p:spTree").with(shapeTreeHeader() + shapes)) +
                             colorMap() + XMLElement("p:notesStyle").empty();
    writer.output.put(part, PPTXXML::envelope("notesMaster", body), ContentType::notesMaster);

    std::string theme = themePart;
    // The master's theme relationship needs a target, so a theme is generated when the output
    // lacks the usual part.
    if (!writer.output.contains(CanonicalText(theme))) {
        theme = writer.output.unique("ppt/theme", "xml");
        writer.output.put(theme, PPTXXML::theme(writer.presentation.theme), ContentType::theme);
    }
    const MarkupNode::Pointer rels = writer.output.relationships(part);
    addRelationship(*rels, "theme", "/" + theme, false, false);
    writer.output.put(OPCPackage::relationshipPart(part), rels->xml());
    return part;
}

}  // namespace

MarkupNode::Pointer placeholderOf(const MarkupNode& shape) {
    // A missing element at any step gives null instead of an error, so callers can pass any shape.
    const MarkupNode::Pointer nonVisual = shape.child("nvSpPr");
    const MarkupNode::Pointer properties = nonVisual ? nonVisual->child("nvPr") : nullptr;
    return properties ? properties->child("ph") : nullptr;
}

std::string newNotes(WriterCore& writer, const TextBody& notes, const std::string& slidePath) {
    const std::string master = ensureNotesMaster(writer);
    const std::string part = writer.output.unique("ppt/notesSlides", "xml");
    const MarkupNode::Pointer rels = writer.output.relationships(part);
    addRelationship(*rels, "notesMaster", "/" + master, false, false);
    addRelationship(*rels, "slide", "/" + slidePath, false, false);
    // The callback gets the same relationship tree, so whatever it adds for links must be in place
    // before the tree is stored; hence the relationships are put at the very end.
    const std::string text =
        PPTXXML::text(notes, true, [&](const Link& link) { return linkID(writer, link, *rels, false); });

    // The notes slide repeats the master's placeholders it has, in a fixed order.
    std::vector<MarkupNode::Pointer> placeholders;
    // Parsed from the output, where a master that ensureNotesMaster has just generated can be
    // found too.
    if (const MarkupNode::Pointer tree = writer.output.parse(master)->child("cSld")) {
        if (const MarkupNode::Pointer shapes = tree->child("spTree")) {
            for (const MarkupNode::Pointer& shape : shapes->named("sp")) {
                if (const MarkupNode::Pointer ph = placeholderOf(*shape)) placeholders.push_back(ph);
            }
        }
    }
    const auto bodies = std::count_if(placeholders.begin(), placeholders.end(), [](const auto& ph) {
        return ph->attr("type") == std::optional<std::string>("body");
    });
    // With no body the text would have nowhere to go, and with two the choice would be open. The
    // notes part has not been put yet, so a throw here leaves no half-made notes slide.
    if (bodies != 1) throw SlideError::unsafeEdit("ノートmasterの本文placeholderが一意ではありません");

    std::string shapes;
    // Shape ids are numbered afresh over the placeholders found: a master without a slide image
    // gives the body 2 and the slide number 3.
    std::int64_t nextShape = 2;
    for (const char* type : {"sldImg", "body", "sldNum"}) {
        const auto found = std::find_if(placeholders.begin(), placeholders.end(), [type](const auto& ph) {
            return ph->attr("type") == std::optional<std::string>(type);
        });
        if (found == placeholders.end()) continue;
        // The index comes from the master, since it ties the shape to its placeholder there; one
        // that is absent or no integer becomes 0.
        const std::optional<std::int64_t> index = Platform::parseInt64((*found)->attr("idx").value_or(""));
        const std::string body = std::string_view(type) == "body" ? text : std::string();
        // Empty shape properties let the shape inherit its position and size from the master's
        // placeholder.
        shapes += placeholderShape(std::to_string(nextShape++), type, std::to_string(index.value_or(0)),
                                   XMLElement("p:spPr").with("") + body);
    }
    const std::string notesBody =
        XMLElement("p:cSld").with(XMLElement("p:spTree").with(shapeTreeHeader() + shapes)) + masterColorMapOverride();
    writer.output.put(part, PPTXXML::envelope("notes", notesBody), ContentType::notesSlide);
    writer.output.put(OPCPackage::relationshipPart(part), rels->xml());
    return part;
}

std::string ensureNotesMaster(WriterCore& writer) {
    if (writer.presentation.storage) {
        if (std::optional<std::string> found = sourceNotesMaster(*writer.presentation.storage)) return *found;
    }
    if (writer.notesMasterPath) return *writer.notesMasterPath;
    // A master already in the output is adopted by its content type, and its name is remembered so
    // that the next call skips this scan.
    for (const auto& [name, type] : writer.output.contentTypes()) {
        if (type == ContentType::notesMaster) return *(writer.notesMasterPath = name);
    }
    // writeNotesMaster takes a new unique name on each call, so without remembering the result a
    // second notes slide could bring a second master.
    writer.notesMasterPath = writeNotesMaster(writer);
    return *writer.notesMasterPath;
}

}  // namespace SlidePPTX
