/*
 * Turns the fill child of a properties element into one Fill value, or into nothing when there is
 * none. readFill picks the kind in a fixed order and hands the element to the builder for that
 * kind, while a solid fill goes straight through readColor. The part name travels with the reader,
 * since warnings and errors name it and a picture fill looks up its image in that part's
 * relationships. An omitted stop list or image reference only warns and leaves the field empty,
 * but a malformed stop or a wrong relationship throws and ends the read.
 */
#include "FillReading.hpp"

#include <Platform/Tasks.hpp>
#include <SlideCore/SlideError.hpp>

#include "AttributeValues.hpp"
#include "ColorReading.hpp"
#include "DrawingMLChildren.hpp"
#include "ReaderWarnings.hpp"
#include "ValueReading.hpp"

// Fills as the model holds them. Gradient, pattern and picture fills keep
// their whole element as XML for what the fields do not cover; a picture fill
// names its image part and never loads the bytes.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// An absent attribute stays absent and does not become empty text, so the model can tell "not
// written" from "written".
std::optional<CanonicalText> text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return CanonicalText(*value);
}

GradientStop gradientStop(const ReaderCore& reader, const Node& stop, std::string_view part) {
    const auto position = percentage(stop->attr("pos"));
    auto color = readColor(reader, stop, part);
    // Position is a fraction here, so both 0 and 1 are accepted. One stop with a missing or
    // outlying position, or without a readable colour, rejects the whole read; dropping it would
    // silently change the gradient.
    if (!position || *position < 0 || *position > 1 || !color) {
        throw SlideError::corruptedPackage("不正なgradient stop: " + std::string(part));
    }
    return GradientStop{*position, std::move(*color)};
}

GradientFill gradient(const ReaderCore& reader, const MarkupNode& element, std::string_view part) {
    GradientFill gradient;
    if (const auto list = element.child("gsLst")) {
        for (const auto& stop : drawingMLChildren(*list, "gs")) {
            Platform::checkCancellation();
            gradient.stops.push_back(gradientStop(reader, stop, part));
        }
    }
    // Reached both when gsLst is missing and when it holds no stops. The gradient is still
    // returned with an empty list, so callers must not assume a first stop.
    if (gradient.stops.empty()) {
        warnUninterpreted(reader, part, "gradFill", "gradientの直接stopが省略されています。継承で補いません");
    }
    if (const auto linear = element.child("lin")) {
        if (const auto angle = finiteNumber(linear->attr("ang"), part, "ang")) {
            // The attribute counts in fractions of a degree; the model holds whole degrees as a
            // floating value. Without a lin element, angle and scaled both stay unset.
            gradient.angle = *angle / angleUnitsPerDegree;
        }
        gradient.scaled = optionalFlag(linear->attr("scaled"));
    }
    if (const auto path = element.child("path")) gradient.path = text(path->attr("path"));
    gradient.flip = text(element.attr("flip"));
    gradient.rotateWithShape = optionalFlag(element.attr("rotWithShape"));
    gradient.rawXML = element.xml();
    return gradient;
}

PatternFill pattern(const ReaderCore& reader, const MarkupNode& element, std::string_view part) {
    PatternFill pattern;
    pattern.preset = text(element.attr("prst"));
    pattern.foreground = readColor(reader, element.child("fgClr"), part);
    pattern.background = readColor(reader, element.child("bgClr"), part);
    pattern.rawXML = element.xml();
    return pattern;
}

// The image a picture fill names through the part's relationships. Only an
// image relationship will do; an external one is named but never fetched.
std::optional<PartReference> pictureImage(const ReaderCore& reader, const MarkupNode& element, std::string_view part) {
    const auto blip = element.child("blip");
    std::optional<std::string> reference;
    if (blip) {
        reference = blip->rel("embed");
        // An embedded image takes precedence; the link is consulted only when embed is absent, so
        // a blip with both yields the embedded one.
        if (!reference) reference = blip->rel("link");
    }
    if (!reference) {
        warnUninterpreted(reader, part, "blipFill", "画像塗りの直接参照が省略されています。継承で補いません");
        return std::nullopt;
    }
    const Relationships relationships = reader.relationships(part);
    const auto found = relationships.find(CanonicalText(*reference));
    // An id that is not in the part's relationships, or one of another type such as a hyperlink,
    // is an error and not a warning, because the reference was written and cannot be honoured.
    if (found == relationships.end() || found->second.type != CanonicalText("image")) {
        throw SlideError::invalidRelationship(std::string(part), "型または参照先が不正: " + *reference);
    }
    const Relationship& relationship = found->second;
    if (relationship.isExternal()) {
        warn(reader, SlideWarning::Code::unsupportedContent, part, "blipFill", "外部画像塗りは取得しません");
        // The second field is the part path and the third the external target; exactly one of them
        // is passed, and the relationship id is kept in both cases.
        return PartReference{*reference, std::nullopt, relationship.target};
    }
    return PartReference{*reference, relationship.path, std::nullopt};
}

PictureFill pictureFill(const ReaderCore& reader, const MarkupNode& element, std::string_view part) {
    PictureFill picture;
    picture.part = part;
    picture.image = pictureImage(reader, element, part);
    picture.crop = readImageCrop(element.child("srcRect"), part);
    picture.isTiled = drawingMLChild(element, "tile") != nullptr;
    picture.rotateWithShape = optionalFlag(element.attr("rotWithShape"));
    picture.rawXML = element.xml();
    return picture;
}

}  // namespace

std::optional<Fill> readFill(const ReaderCore& reader, const Node& properties, std::string_view part) {
    if (!properties) return std::nullopt;
    // An explicit "no fill" wins wherever it stands among the fills.
    if (drawingMLChild(*properties, "noFill")) return Fill::none();
    // A solidFill from which readColor gets no colour does not end the search: control falls
    // through to the gradient, pattern and picture checks, and may end in no fill.
    if (auto solid = readColor(reader, drawingMLChild(*properties, "solidFill"), part))
        return Fill::solid(std::move(*solid));
    if (const auto element = properties->child("gradFill")) return Fill::gradient(gradient(reader, *element, part));
    if (const auto element = properties->child("pattFill")) return Fill::pattern(pattern(reader, *element, part));
    if (const auto element = properties->child("blipFill")) return Fill::picture(pictureFill(reader, *element, part));
    return std::nullopt;
}

}  // namespace SlidePPTX
