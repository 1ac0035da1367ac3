#pragma once
// An attributed text shaped once: every paragraph cut into items, shaped by
// HarfBuzz, with its line break opportunities found. TextFrame sets it into
// lines at any width, as often as asked, without shaping it again. Paragraph
// styles play no part in shaping: the shaped text serves the text it was made
// from and any restyling of it (the same characters and the same attributes
// but for paragraph styles), which is how text preparation, measuring and
// drawing share one shaping.
#include <memory>

#include <Orvessa/PresentationRendering/AttributedText.hpp>

namespace Orvessa::PresentationRendering {

struct ShapedTextData;

class ShapedText {
public:
    /// The shaping of the empty text.
    ShapedText() = default;
    explicit ShapedText(const AttributedText& text);

    /// What TextFrame reads; null for the empty text.
    const ShapedTextData* data() const { return data_.get(); }

private:
    std::shared_ptr<const ShapedTextData> data_;
};

}  // namespace Orvessa::PresentationRendering
