#include "PresentationModel/PresentationLocation.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
static auto hashFields(const PresentationLocation& value) {
    return std::tie(value.part, value.ordinal, value.partName, value.paragraphIndex, value.runIndex, value.listLevel);
}

JSONValue encodeJSON(PresentationPartKind value) {
    return coding::encodeEnumeration(value);
}

template <>
PresentationPartKind decodeJSON<PresentationPartKind>(const JSONValue& json) {
    return coding::decodeEnumeration<PresentationPartKind>(json);
}

JSONValue encodeJSON(const PresentationLocation& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "part", value.part);
    coding::put(json, "ordinal", value.ordinal);
    coding::put(json, "partName", value.partName);
    coding::put(json, "paragraphIndex", value.paragraphIndex);
    coding::put(json, "runIndex", value.runIndex);
    coding::put(json, "listLevel", value.listLevel);
    return json;
}

template <>
PresentationLocation decodeJSON<PresentationLocation>(const JSONValue& json) {
    return {
        coding::get<PresentationPartKind>(json, "part"),
        coding::get<std::int64_t>(json, "ordinal"),
        coding::get<std::optional<CanonicalText>>(json, "partName"),
        coding::get<std::optional<std::int64_t>>(json, "paragraphIndex"),
        coding::get<std::optional<std::int64_t>>(json, "runIndex"),
        coding::get<std::optional<std::int64_t>>(json, "listLevel"),
    };
}

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::PresentationLocation>::operator()(
    const PresentationModel::PresentationLocation& value) const {
    return PresentationModel::hashOfFields(value);
}
