#pragma once
// The plain text a slide's elements hold: text bodies with their fields
// evaluated, a diagram's data texts, a chart's title and cached values, a
// table's cells, and what groups' members hold.
#include <functional>
#include <string>
#include <vector>

#include <SlideCore/Element.hpp>
#include <SlideCore/TextField.hpp>

namespace Orvessa::PresentationLayout {

/// The elements' texts, one block an element with text, joined by line breaks;
/// text fields evaluate against what `fields` gives, asked only when there is one.
std::string extractedText(const std::vector<SlideCore::Element>& elements,
                          const std::function<SlideCore::TextFieldContext()>& fields);

}  // namespace Orvessa::PresentationLayout
