#include "PresentationModel/ObjectContext.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
static auto hashFields(const ObjectContext& value) {
    return std::tie(value.kind, value.name, value.identifier);
}

JSONValue encodeJSON(PresentationObjectKind value) {
    return coding::encodeEnumeration(value);
}

template <>
PresentationObjectKind decodeJSON<PresentationObjectKind>(const JSONValue& json) {
    return coding::decodeEnumeration<PresentationObjectKind>(json);
}

JSONValue encodeJSON(TextRole value) {
    return coding::encodeEnumeration(value);
}

template <>
TextRole decodeJSON<TextRole>(const JSONValue& json) {
    return coding::decodeEnumeration<TextRole>(json);
}

JSONValue encodeJSON(const ObjectContext& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "kind", value.kind);
    coding::put(json, "name", value.name);
    coding::put(json, "identifier", value.identifier);
    return json;
}

template <>
ObjectContext decodeJSON<ObjectContext>(const JSONValue& json) {
    return {
        coding::get<PresentationObjectKind>(json, "kind"),
        coding::get<std::optional<CanonicalText>>(json, "name"),
        coding::get<std::optional<std::int64_t>>(json, "identifier"),
    };
}

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::ObjectContext>::operator()(
    const PresentationModel::ObjectContext& value) const {
    return PresentationModel::hashOfFields(value);
}
