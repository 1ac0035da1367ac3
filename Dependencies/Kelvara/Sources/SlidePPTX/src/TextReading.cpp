#include "TextReading.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include <Platform/Tasks.hpp>
#include <SlideCore/TextField.hpp>

#include "BoxInsets.hpp"
#include "FieldIdentifier.hpp"
#include "ReaderWarnings.hpp"
#include "TextPropertyReading.hpp"

// Text bodies: the body properties, the paragraphs with their runs, breaks
// and fields, run hyperlinks and the body's own list style. Markup the model
// does not hold is reported and stays in the source part.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

constexpr InsetKeys bodyInsetKeys{.top = "tIns", .left = "lIns", .bottom = "bIns", .right = "rIns"};
constexpr std::array<std::string_view, 6> readBodyAttributes = {"lIns", "rIns", "tIns", "bIns", "anchor", "wrap"};

bool isDrawingML(const Node& node, std::string_view name) {
    return node->isA() && node->name() == name;
}

/// The target of a run's click hyperlink. An action without a relationship
/// gives none. A link whose relationship is missing, or whose internal target
/// names no part (a word processor's footnote bookmark), stays in the source
/// with a warning rather than failing the slide; the second keeps its target
/// as written, with no slide to go to.
std::optional<Link> runLink(const ReaderCore& reader, const Node& runProperties, const Relationships& rels,
                            std::string_view part) {
    if (!runProperties) return std::nullopt;
    const Node click = runProperties->child("hlinkClick");
    if (!click) return std::nullopt;
    const auto id = click->rel("id");
    if (!id || id->empty()) return std::nullopt;
    const auto found = rels.find(CanonicalText(*id));
    if (found == rels.end()) {
        warn(reader, SlideWarning::Code::unsupportedContent, part, click->name(),
             "参照先のないテキストリンクを原本に保持します");
        return std::nullopt;
    }
    const Relationship& relationship = found->second;
    if (relationship.namesNoPart) {
        warn(reader, SlideWarning::Code::unsupportedContent, part, click->name(),
             "パーツを指さない内部リンクを原本に保持します");
        return Link::external(relationship.target);
    }
    if (relationship.isExternal()) return Link::external(relationship.target);
    if (relationship.type == CanonicalText("slide")) return Link::slide(*relationship.path);
    warn(reader, SlideWarning::Code::unsupportedContent, part, click->name(), keptElement);
    return std::nullopt;
}

TextField field(const ReaderCore& reader, const Node& element, const CanonicalText& cachedText, std::string_view part) {
    TextField field{
        .id = CanonicalText(element->attr("id").value_or("")),
        .type = CanonicalText(element->attr("type").value_or("")),
        .cachedText = cachedText,
    };
    if (const Node properties = element->child("pPr")) field.paragraphStyle = readStyleLevel(reader, properties, part);
    const bool recognised =
        isFieldIdentifier(field.id.str()) && TextFieldEvaluator::supportedTypes().contains(field.type.str());
    if (!recognised) {
        warn(reader, SlideWarning::Code::unsupportedContent, part, element->name(),
             "不正または未対応のフィールドをキャッシュ付きで保持します", FeatureID("TXT-020"));
    }
    return field;
}

/// A text run or a field, which is a run whose text the layout may recompute.
TextRun run(const ReaderCore& reader, const Node& element, const Relationships& rels, std::string_view part) {
    const Node textElement = element->child("t");
    const Node properties = element->child("rPr");
    TextRun run{.text = CanonicalText(textElement ? textElement->text() : std::string())};
    run.style = readTextStyle(reader, properties, part);
    run.link = runLink(reader, properties, rels, part);
    if (element->name() == "fld") run.field = field(reader, element, run.text, part);
    return run;
}

Paragraph paragraph(const ReaderCore& reader, const Node& element, const Relationships& rels, std::string_view part) {
    Platform::checkCancellation();
    const Node properties = element->child("pPr");
    Paragraph paragraph;
    paragraph.style = readParagraphStyle(reader, properties, part);
    for (const Node& child : element->children()) {
        Platform::checkCancellation();
        if (isDrawingML(child, "r") || isDrawingML(child, "fld")) {
            paragraph.runs.push_back(run(reader, child, rels, part));
        } else if (isDrawingML(child, "br")) {
            // A break's own hyperlink is not kept in the model.
            paragraph.runs.push_back(TextRun{.text = "\n", .style = readTextStyle(reader, child->child("rPr"), part)});
        } else if (!isDrawingML(child, "pPr") && !isDrawingML(child, "endParaRPr")) {
            warn(reader, SlideWarning::Code::unsupportedContent, part, child->name(), keptElement);
        }
    }
    paragraph.defaultTextStyle = readTextStyle(reader, properties ? properties->child("defRPr") : nullptr, part);
    paragraph.endTextStyle = readTextStyle(reader, element->child("endParaRPr"), part);
    return paragraph;
}

void readBodyProperties(const ReaderCore& reader, const MarkupNode& properties, TextBody& body, std::string_view part) {
    body.insets = boxInsets(properties, bodyInsetKeys);
    for (const auto& [key, value] : properties.attributes) {
        if (std::find(readBodyAttributes.begin(), readBodyAttributes.end(), key) != readBodyAttributes.end()) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, key,
             "テキスト領域の追加属性を原本で保持します");
    }
    for (const Node& child : properties.children()) {
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, child->name(), keptElement);
    }
    if (const auto anchor = properties.attr("anchor")) body.verticalAlignment = fromString<VerticalAlignment>(*anchor);
    if (const auto wrap = properties.attr("wrap")) body.wrap = *wrap != "none";
}

}  // namespace

TextBody readTextBody(const ReaderCore& reader, const Node& bodyElement, const Relationships& rels,
                      std::string_view part) {
    TextBody body;
    if (!bodyElement) return body;
    const Node bodyProperties = bodyElement->child("bodyPr");
    for (const Node& element : bodyElement->named("p")) {
        body.paragraphs.push_back(paragraph(reader, element, rels, part));
    }
    if (bodyProperties) readBodyProperties(reader, *bodyProperties, body, part);
    const Node listStyleElement = bodyElement->child("lstStyle");
    if (listStyleElement && !listStyleElement->children().empty())
        body.listStyle = readListStyle(reader, listStyleElement, part);
    return body;
}

}  // namespace SlidePPTX
