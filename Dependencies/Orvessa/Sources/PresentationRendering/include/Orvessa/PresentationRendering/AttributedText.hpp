#pragma once
// Text with formatting over ranges: the string the text engine lays out.
// The text is UTF-16 and every index and range counts UTF-16 code units.
// The attribute runs cover the text exactly, in order, and neighbouring runs
// always differ.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Orvessa/PresentationRendering/Font.hpp>
#include <Orvessa/PresentationRendering/ParagraphStyle.hpp>

namespace Orvessa::PresentationRendering {

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

struct TextAttributes {
    std::optional<Font> font{};
    std::optional<PresentationModel::LayoutColor> color{};
    /// A BCP 47 tag.
    std::optional<std::string> language{};
    bool underline = false;
    std::optional<ParagraphStyle> paragraphStyle{};
    /// The bold and italic the text asked for that its font has no face for.
    /// Layout uses the font as it is; drawing may imitate them (a heavier or
    /// slanted outline on the same advances), which moves no line break.
    FontTraits syntheticTraits{};

    bool operator==(const TextAttributes&) const = default;
};

class AttributedText {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
    };

    const std::u16string& string() const { return text_; }
    std::size_t length() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    const std::vector<Run>& runs() const { return runs_; }

    void append(std::u16string_view text, const TextAttributes& attributes);
    void append(const AttributedText& other);

    /// The attributes of the character at `index`; `index` < length().
    const TextAttributes& attributesAt(std::size_t index) const;

    /// Set over `range`, which is clipped to the text.
    void setFont(TextRange range, const Font& font);
    void setParagraphStyle(TextRange range, const ParagraphStyle& style);
    /// Many styles in one pass; the ranges are in order and do not overlap.
    void setParagraphStyles(const std::vector<std::pair<TextRange, ParagraphStyle>>& changes);

    /// A copy of `range`, clipped to the text.
    AttributedText substring(TextRange range) const;

private:
    template <class Change>
    void modify(TextRange range, const Change& change);
    void appendRun(std::size_t length, const TextAttributes& attributes);

    std::u16string text_;
    std::vector<Run> runs_;
};

}  // namespace Orvessa::PresentationRendering
