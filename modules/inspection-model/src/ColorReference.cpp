#include "PresentationModel/ColorReference.hpp"

#include <array>

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

JSONValue encodeJSON(const SchemeColorName& value) {
    return JSONValue(value.rawValue);
}

template <>
SchemeColorName decodeJSON<SchemeColorName>(const JSONValue& json) {
    return SchemeColorName(Platform::JSON::decodeString(json));
}

JSONValue encodeJSON(const ColorReference& value) {
    if (const auto* color = value.rgbValue()) {
        return Platform::JSON::encodeCase("rgb", {{"_0", Themes::encodeJSON(*color)}});
    }
    return Platform::JSON::encodeCase("scheme", {{"_0", encodeJSON(*value.schemeValue())}});
}

template <>
ColorReference decodeJSON<ColorReference>(const JSONValue& json) {
    static constexpr std::array<std::string_view, 2> cases{"rgb", "scheme"};
    const auto [name, payload] = Platform::JSON::decodeCase(json, cases);
    if (name == "rgb") return ColorReference::rgb(coding::get<Themes::SRGBColor>(*payload, "_0"));
    return ColorReference::scheme(coding::get<SchemeColorName>(*payload, "_0"));
}

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::ColorReference>::operator()(
    const PresentationModel::ColorReference& value) const {
    return PresentationModel::hashOf(value.value);
}
