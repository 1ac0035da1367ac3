#pragma once
// The checks a presentation must pass before the PPTX writer produces any
// bytes. They never repair anything: the first breach found throws
// SlideError::invalidModel with one fixed message, and the model is left as
// it was. Once a model passes, every number the writer turns into an
// attribute is finite and in range and every text it writes is storable in
// XML 1.0. A cancelled task stops with Platform::CancellationError at the
// start, at each element, table cell, text body and paragraph.
#include <set>
#include <string_view>

#include <SlideCore/Presentation.hpp>

namespace SlidePPTX::ModelValidation {

/// The whole model: slide size, first slide number, metadata, theme, then
/// every slide and its element tree (element ids unique within one slide).
void presentation(const SlideCore::Presentation& presentation);
/// One element and its children. `ids` holds the ids seen on the slide so far
/// and receives this one; `depth` is 0 for a slide's top-level elements and
/// may reach 127.
void element(const SlideCore::Element& element, std::set<SlideCore::CanonicalText>& ids, int depth);
/// A text body: insets, then each paragraph's styles and runs. None passes.
void text(const std::optional<SlideCore::TextBody>& body);
void paragraphStyle(const SlideCore::ParagraphStyle& style);
/// Per-script supplemental fonts pass only with `allowSupplemental` (theme fonts).
void style(const SlideCore::TextStyle& style, bool allowSupplemental);
/// Six hexadecimal digits, or one of the 17 scheme colour names.
void color(const SlideCore::Color& color);
void stroke(const std::optional<SlideCore::Stroke>& stroke);
void insets(const std::optional<SlideCore::Insets>& insets);
void rect(const SlideCore::Rect& rect);
/// Refuses the code points XML 1.0 cannot hold and malformed UTF-8.
void string(std::string_view text);

}  // namespace SlidePPTX::ModelValidation
