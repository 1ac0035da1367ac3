#pragma once
// A paragraph: runs in reading order with the paragraph's own properties, its
// default character properties and those of its end mark.
#include <string>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/ParagraphStyle.hpp>
#include <SlideCore/TextRun.hpp>
#include <SlideCore/TextStyle.hpp>

namespace SlideCore {

struct Paragraph {
    std::vector<TextRun> runs{};  // may be empty
    ParagraphStyle style{};
    TextStyle defaultTextStyle{};
    TextStyle endTextStyle{};

    /// A paragraph of exactly one run holding `text` (even an empty one).
    static Paragraph withText(CanonicalText text, ParagraphStyle style = {}, TextStyle textStyle = {});

    /// The runs' texts joined with nothing between them.
    std::string plainText() const;

    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

JSONValue encodeJSON(const Paragraph& paragraph);

/// All four keys are required.
template <>
Paragraph decodeJSON<Paragraph>(const JSONValue& json);

}  // namespace SlideCore
