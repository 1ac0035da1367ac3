#include "SlideCore/Slide.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

std::string Slide::plainText() const {
    std::string joined;
    for (const Element& element : elements) {
        const std::string text = element.plainText();
        if (text.empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

JSONValue encodeJSON(const Slide& slide) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "transition", slide.transition);
    encodeOptionalMember(json, "timing", slide.timing);
    encodeOptionalMember(json, "comments", slide.comments);
    encodeOptionalMember(json, "nativeFeatures", slide.nativeFeatures);
    json["id"] = encodeJSON(slide.id);
    json["name"] = encodeJSON(slide.name);
    json["isHidden"] = encodeJSON(slide.isHidden);
    encodeOptionalMember(json, "background", slide.background);
    json["elements"] = encodeJSON(slide.elements);
    encodeOptionalMember(json, "notes", slide.notes);
    encodeOptionalMember(json, "layoutPath", slide.layoutPath);
    encodeOptionalMember(json, "showMasterShapes", slide.showMasterShapes);
    encodeOptionalTextMapMember(json, "colorMapOverride", slide.colorMapOverride);
    encodeOptionalMember(json, "usesMasterColorMapping", slide.usesMasterColorMapping);
    encodeOptionalMember(json, "backgroundReference", slide.backgroundReference);
    encodeOptionalMember(json, "themeOverridePath", slide.themeOverridePath);
    return json;
}

template <>
Slide decodeJSON<Slide>(const JSONValue& json) {
    return Slide{
        .transition = decodeOptionalMember<SlideTransition>(json, "transition"),
        .timing = decodeOptionalMember<SlideTiming>(json, "timing"),
        .comments = decodeOptionalMember<std::vector<SlideComment>>(json, "comments"),
        .nativeFeatures = decodeOptionalMember<std::vector<NativeFeatureDescriptor>>(json, "nativeFeatures"),
        .id = decodeMember<CanonicalText>(json, "id"),
        .name = decodeMember<CanonicalText>(json, "name"),
        .isHidden = decodeMember<bool>(json, "isHidden"),
        .background = decodeOptionalMember<Fill>(json, "background"),
        .elements = decodeMember<std::vector<Element>>(json, "elements"),
        .notes = decodeOptionalMember<TextBody>(json, "notes"),
        .layoutPath = decodeOptionalMember<CanonicalText>(json, "layoutPath"),
        .showMasterShapes = decodeOptionalMember<bool>(json, "showMasterShapes"),
        .colorMapOverride = decodeOptionalTextMapMember<CanonicalText>(json, "colorMapOverride"),
        .usesMasterColorMapping = decodeOptionalMember<bool>(json, "usesMasterColorMapping"),
        .backgroundReference = decodeOptionalMember<StyleReference>(json, "backgroundReference"),
        .themeOverridePath = decodeOptionalMember<CanonicalText>(json, "themeOverridePath"),
    };
}

}  // namespace SlideCore
