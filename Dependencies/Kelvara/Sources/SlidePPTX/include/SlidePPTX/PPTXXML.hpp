#pragma once
// Pure builders that turn model values into the XML text of new PPTX parts
// and fragments. Output is compact and deterministic: no indentation, no
// comments, attributes in a fixed order per element, model texts escaped
// (attribute values keep tabs and line feeds as character references).
// Lengths are written in EMU (12700 to the point), angles in 60000ths of a
// degree, both rounded half away from zero.
//
// Fragments use the prefixes a, p and r without declaring them; the caller
// binds them (MarkupNode::fragment) or places the text inside envelope().
// The builders expect a model that passed ModelValidation; the text builders
// re-check the paragraph and run styles they write.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <SlideCore/Element.hpp>
#include <SlideCore/Metadata.hpp>
#include <SlideCore/Theme.hpp>

namespace SlidePPTX::PPTXXML {

/// Registers a run's link with the part being written and returns its
/// relationship id; may throw, which ends the build unchanged.
using Relationship = std::function<std::string(const SlideCore::Link&)>;

/// A whole part: the XML declaration and p:`root` declaring the transitional
/// a, r and p namespaces around `body` (written as given).
std::string envelope(std::string_view root, std::string_view body);
/// Points as decimal EMU.
std::string emu(double points);
/// a:srgbClr (upper-case digits) or a:schemeClr. Throws SlideError::unsafeEdit
/// for a colour with transforms.
std::string color(const SlideCore::Color& color);
/// a:noFill or a:solidFill; empty text for no fill. Throws SlideError::unsafeEdit
/// for gradient, pattern and picture fills, and the colour refusal.
std::string fill(const std::optional<SlideCore::Fill>& fill);
/// a:xfrm, or p:xfrm when `p`: rotation, flips, offset, extent and, for a
/// group with a child frame, the child offset and extent.
std::string transform(const SlideCore::Element& element, bool p);
/// a:`tag` with width, solid colour, dash and both line ends; a:noFill inside
/// for no stroke. Throws the colour refusal.
std::string line(const std::optional<SlideCore::Stroke>& stroke, std::string_view tag);
/// A whole theme part: the twelve scheme colours, the fonts and a plain
/// format scheme.
std::string theme(const SlideCore::Theme& theme);
/// A whole core-properties part with the metadata that is present.
std::string core(const SlideCore::Metadata& metadata);
/// DrawingML's 187 preset shape names (ST_ShapeType), case-sensitive.
const std::set<std::string, std::less<>>& validPresets();

/// a:`tag` run properties ("rPr", "defRPr", "endParaRPr"); with a link id an
/// a:hlinkClick, marked as a slide jump when `internalLink`. Throws the colour refusal.
std::string textStyle(const SlideCore::TextStyle& style, std::string_view tag,
                      const std::optional<std::string>& linkID = std::nullopt, bool internalLink = false);
/// a:pPr. Throws ModelValidation's refusals and SlideError::invalidModel for a
/// spacing beyond the 32-bit range.
std::string paragraphProperties(const SlideCore::ParagraphStyle& style, const SlideCore::TextStyle& defaultTextStyle);
/// a:p: properties, runs (line feeds become a:br), fields, end properties.
/// Throws the refusals above, SlideError::invalidModel for a field text XML
/// cannot hold, SlideError::unsafeEdit for a malformed field or one whose
/// cached text differs from the run's, and what `relationship` throws.
std::string paragraph(const SlideCore::Paragraph& paragraph, const Relationship& relationship);
/// p:txBody when `p`, else a:txBody. Throws the refusals above and
/// SlideError::unsafeEdit for a body with a list style.
std::string text(const SlideCore::TextBody& body, bool p, const Relationship& relationship);
/// a:tbl. Throws the refusals above and SlideError::unsafeEdit for a cell
/// with individual borders, a typed value or a formula.
std::string table(const SlideCore::Table& table, const Relationship& relationship);

}  // namespace SlidePPTX::PPTXXML
