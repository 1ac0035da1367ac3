#pragma once
// A reader over a small deck built in code, XML snippets to feed it, and the
// reader's warnings in a short form tests compare whole.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "PackageFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideCore {

// Model values print as their JSON when an expectation fails.
inline void PrintTo(const Color& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}
inline void PrintTo(const Fill& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}
inline void PrintTo(const Stroke& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}
inline void PrintTo(const ImageCrop& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}
inline void PrintTo(const PathCommand& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}
inline void PrintTo(const ElementEffects& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}

}  // namespace SlideCore

namespace SlidePPTX::Testing {

using namespace SlideCore;
using namespace SlideCore::Testing;

inline const std::string slidePart = "ppt/slides/slide1.xml";
inline const std::string themeType = "application/vnd.openxmlformats-officedocument.theme+xml";
inline const std::string overrideType = "application/vnd.openxmlformats-officedocument.themeOverride+xml";

/// A part added to a deck: where it goes, its content type and its XML.
struct ExtraPart {
    std::string path;
    std::string contentType;
    std::string xml;
};

inline PPTXReader readerOver(const ZIPWriter::Parts& parts) {
    auto data = std::make_shared<const Bytes>(ZIPWriter::write(parts, true));
    return PPTXReader::open(data, ReadOptions(PackageLimits(), true));
}

/// The minimal deck: its slide has an internal image relationship "rId1" and
/// an external hyperlink "rId2".
inline PPTXReader deckReader(bool strict = false) {
    return readerOver(minimalDeck(presentationType, strict));
}

/// The snippet's element; a, p and r are declared (Strict URIs when `strict`).
inline Node xml(std::string_view snippet, bool strict = false) {
    return MarkupNode::fragment(snippet, strict);
}

/// Each warning as "element: message", with " [feature]" when it names one;
/// the code is left out where it is uninterpretedFormatting.
inline std::vector<std::string> warningTexts(const PPTXReader& reader) {
    std::vector<std::string> texts;
    for (const SlideWarning& warning : reader.warnings->result()) {
        std::string text;
        if (warning.code != SlideWarning::Code::uninterpretedFormatting) {
            text = std::string(toString(warning.code)) + " ";
        }
        text += warning.element.str() + ": " + warning.message.str();
        if (warning.feature) text += " [" + warning.feature->rawValue.str() + "]";
        if (warning.count != 1) text += " x" + std::to_string(warning.count);
        texts.push_back(std::move(text));
    }
    return texts;
}

inline std::vector<std::string> noWarnings() {
    return {};
}

}  // namespace SlidePPTX::Testing
