#pragma once
// The small element writer the PPTX builders share: one element at a time,
// attributes in the order they are added, values escaped for attributes.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <SlideCore/MarkupNode.hpp>

namespace SlidePPTX {

class XMLElement {
public:
    explicit XMLElement(std::string_view name) : name_(name), text_("<") { text_ += name; }

    /// Adds ` key="value"` with the value escaped.
    XMLElement& attr(std::string_view key, std::string_view value) {
        text_ += ' ';
        text_ += key;
        text_ += "=\"";
        text_ += SlideCore::escapeXMLAttribute(value);
        text_ += '"';
        return *this;
    }
    /// The element in the self-closing form.
    std::string empty() const { return text_ + "/>"; }
    /// The element with a start tag, `content` (already XML) and an end tag.
    std::string with(std::string_view content) const {
        std::string out = text_;
        out += '>';
        out += content;
        out += "</";
        out += name_;
        out += '>';
        return out;
    }

private:
    std::string name_;
    std::string text_;
};

/// Rounds half away from zero; the writer's values are validated to fit.
inline std::int64_t roundedHalfAway(double value) {
    return static_cast<std::int64_t>(std::llround(value));
}

}  // namespace SlidePPTX
