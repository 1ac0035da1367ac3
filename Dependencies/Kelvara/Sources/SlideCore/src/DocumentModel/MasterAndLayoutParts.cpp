#include "SlideCore/SlideLayoutPart.hpp"
#include "SlideCore/SlideMasterPart.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

SlideLayoutPart::SlideLayoutPart(CanonicalText partPath, CanonicalText layoutName, std::optional<CanonicalText> master,
                                 std::optional<CanonicalText> themeOverride, std::vector<Element> shapes,
                                 std::optional<Fill> ownBackground, std::optional<StyleReference> themeBackground,
                                 std::optional<ColorMap> colorMapping, std::optional<bool> keepsMasterMapping,
                                 std::optional<bool> showsMasterShapes, std::optional<CanonicalText> type)
    : path_(std::move(partPath)),
      name(std::move(layoutName)),
      masterPath(std::move(master)),
      themeOverridePath(std::move(themeOverride)),
      elements(std::move(shapes)),
      background(std::move(ownBackground)),
      backgroundReference(std::move(themeBackground)),
      colorMapOverride(std::move(colorMapping)),
      usesMasterColorMapping(keepsMasterMapping),
      showMasterShapes(showsMasterShapes),
      layoutType(std::move(type)) {}

std::vector<SlideDiagnostic> SlideLayoutReadResult::diagnostics() const {
    return SlideCore::diagnostics(warnings_, DiagnosticStage::read);
}

JSONValue encodeJSON(const SlideLayoutPart& layout) {
    JSONValue json = JSONValue::object();
    json["path"] = encodeJSON(layout.path());
    json["name"] = encodeJSON(layout.name);
    encodeOptionalMember(json, "masterPath", layout.masterPath);
    encodeOptionalMember(json, "themeOverridePath", layout.themeOverridePath);
    json["elements"] = encodeJSON(layout.elements);
    encodeOptionalMember(json, "background", layout.background);
    encodeOptionalMember(json, "backgroundReference", layout.backgroundReference);
    encodeOptionalTextMapMember(json, "colorMapOverride", layout.colorMapOverride);
    encodeOptionalMember(json, "usesMasterColorMapping", layout.usesMasterColorMapping);
    encodeOptionalMember(json, "showMasterShapes", layout.showMasterShapes);
    encodeOptionalMember(json, "layoutType", layout.layoutType);
    return json;
}

template <>
SlideLayoutPart decodeJSON<SlideLayoutPart>(const JSONValue& json) {
    return SlideLayoutPart(
        decodeMember<CanonicalText>(json, "path"), decodeMember<CanonicalText>(json, "name"),
        decodeOptionalMember<CanonicalText>(json, "masterPath"),
        decodeOptionalMember<CanonicalText>(json, "themeOverridePath"),
        decodeMember<std::vector<Element>>(json, "elements"), decodeOptionalMember<Fill>(json, "background"),
        decodeOptionalMember<StyleReference>(json, "backgroundReference"),
        decodeOptionalTextMapMember<CanonicalText>(json, "colorMapOverride"),
        decodeOptionalMember<bool>(json, "usesMasterColorMapping"),
        decodeOptionalMember<bool>(json, "showMasterShapes"), decodeOptionalMember<CanonicalText>(json, "layoutType"));
}

SlideMasterPart::SlideMasterPart(CanonicalText partPath, CanonicalText masterName, std::optional<CanonicalText> theme,
                                 std::vector<Element> shapes, std::optional<Fill> ownBackground,
                                 std::optional<StyleReference> themeBackground, std::optional<ColorMap> mapping,
                                 std::map<CanonicalText, TextListStyle> styles, std::vector<CanonicalText> layouts)
    : path_(std::move(partPath)),
      name(std::move(masterName)),
      themePath(std::move(theme)),
      elements(std::move(shapes)),
      background(std::move(ownBackground)),
      backgroundReference(std::move(themeBackground)),
      colorMap(std::move(mapping)),
      textStyles(std::move(styles)),
      layoutPaths(std::move(layouts)) {}

std::vector<SlideDiagnostic> SlideMasterReadResult::diagnostics() const {
    return SlideCore::diagnostics(warnings_, DiagnosticStage::read);
}

JSONValue encodeJSON(const SlideMasterPart& master) {
    JSONValue json = JSONValue::object();
    json["path"] = encodeJSON(master.path());
    json["name"] = encodeJSON(master.name);
    encodeOptionalMember(json, "themePath", master.themePath);
    json["elements"] = encodeJSON(master.elements);
    encodeOptionalMember(json, "background", master.background);
    encodeOptionalMember(json, "backgroundReference", master.backgroundReference);
    encodeOptionalTextMapMember(json, "colorMap", master.colorMap);
    json["textStyles"] = encodeTextMap(master.textStyles);
    json["layoutPaths"] = encodeJSON(master.layoutPaths);
    return json;
}

template <>
SlideMasterPart decodeJSON<SlideMasterPart>(const JSONValue& json) {
    return SlideMasterPart(decodeMember<CanonicalText>(json, "path"), decodeMember<CanonicalText>(json, "name"),
                           decodeOptionalMember<CanonicalText>(json, "themePath"),
                           decodeMember<std::vector<Element>>(json, "elements"),
                           decodeOptionalMember<Fill>(json, "background"),
                           decodeOptionalMember<StyleReference>(json, "backgroundReference"),
                           decodeOptionalTextMapMember<CanonicalText>(json, "colorMap"),
                           decodeTextMapMember<TextListStyle>(json, "textStyles"),
                           decodeMember<std::vector<CanonicalText>>(json, "layoutPaths"));
}

}  // namespace SlideCore
