/*
 * Builds the layout and master parts, turns the warnings of their read results into diagnostics
 * and gives both parts their JSON form. A layout names its master by path and a master lists its
 * layouts by path, so neither part owns the other and each can be encoded alone.
 */
#include "SlideCore/SlideLayoutPart.hpp"
#include "SlideCore/SlideMasterPart.hpp"

namespace SlideCore {

using Platform::Field;

// Takes its arguments by value and moves them into the members, so a caller that passes
// temporaries avoids copies. Neighbouring parameters share a type, such as master and
// themeOverride or the two optional flags, so swapped arguments would still compile.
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

// The qualified name is needed: inside this class, plain diagnostics finds the member function,
// which hides the free function of the same name. The list is built from warnings_ on each call
// and marked with the read stage, unlike refusals in a save plan, which carry the write stage.
std::vector<SlideDiagnostic> SlideLayoutReadResult::diagnostics() const {
    return SlideCore::diagnostics(warnings_, DiagnosticStage::read);
}

// The key is "path" although the member is path_, so the underscore stays out of the JSON form.
// The two flags are optional, which keeps an unset value distinct from an explicit false.
constexpr auto recordFields(std::type_identity<SlideLayoutPart>) {
    return std::tuple{Field{"path", &SlideLayoutPart::path_},
                      Field{"name", &SlideLayoutPart::name},
                      Field{"masterPath", &SlideLayoutPart::masterPath},
                      Field{"themeOverridePath", &SlideLayoutPart::themeOverridePath},
                      Field{"elements", &SlideLayoutPart::elements},
                      Field{"background", &SlideLayoutPart::background},
                      Field{"backgroundReference", &SlideLayoutPart::backgroundReference},
                      Field{"colorMapOverride", &SlideLayoutPart::colorMapOverride},
                      Field{"usesMasterColorMapping", &SlideLayoutPart::usesMasterColorMapping},
                      Field{"showMasterShapes", &SlideLayoutPart::showMasterShapes},
                      Field{"layoutType", &SlideLayoutPart::layoutType}};
}

JSONValue encodeJSON(const SlideLayoutPart& layout) {
    return FieldCoding::encodeRecord(layout);
}

// The result type is named explicitly in the call because it cannot be deduced from the JSON
// argument.
template <>
SlideLayoutPart decodeJSON<SlideLayoutPart>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideLayoutPart>(json);
}

// Follows the same pattern as the layout constructor. The text styles arrive as a map, so there is
// at most one per key and they are ordered by it, while the layout paths stay in the order in
// which the caller lists them.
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

// Qualified for the same reason as in the layout result: the member name would otherwise hide the
// free function.
std::vector<SlideDiagnostic> SlideMasterReadResult::diagnostics() const {
    return SlideCore::diagnostics(warnings_, DiagnosticStage::read);
}

// layoutPaths holds paths only, so decoding a master does not bring its layouts along; they have
// to be decoded from records of their own.
constexpr auto recordFields(std::type_identity<SlideMasterPart>) {
    return std::tuple{Field{"path", &SlideMasterPart::path_},
                      Field{"name", &SlideMasterPart::name},
                      Field{"themePath", &SlideMasterPart::themePath},
                      Field{"elements", &SlideMasterPart::elements},
                      Field{"background", &SlideMasterPart::background},
                      Field{"backgroundReference", &SlideMasterPart::backgroundReference},
                      Field{"colorMap", &SlideMasterPart::colorMap},
                      Field{"textStyles", &SlideMasterPart::textStyles},
                      Field{"layoutPaths", &SlideMasterPart::layoutPaths}};
}

JSONValue encodeJSON(const SlideMasterPart& master) {
    return FieldCoding::encodeRecord(master);
}

template <>
SlideMasterPart decodeJSON<SlideMasterPart>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideMasterPart>(json);
}

}  // namespace SlideCore
