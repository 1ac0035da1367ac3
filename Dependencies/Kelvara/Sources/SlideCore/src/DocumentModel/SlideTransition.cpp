#include "SlideCore/SlideTiming.hpp"
#include "SlideCore/SlideTransition.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

using Platform::Field;

namespace {

void encodeMilliseconds(JSONValue& json, std::string_view name, const std::optional<std::uint32_t>& value) {
    if (value) json[std::string(name)] = JSONValue(static_cast<std::int64_t>(*value));
}

std::optional<std::uint32_t> decodeOptionalMilliseconds(const JSONValue& json, std::string_view name) {
    if (const JSONValue* member = Platform::JSON::optionalMember(json, name)) return decodeMilliseconds(*member);
    return std::nullopt;
}

}  // namespace

JSONValue encodeJSON(const SlideTransition& transition) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "effect", transition.effect);
    encodeOptionalMember(json, "effectNamespace", transition.effectNamespace);
    encodeOptionalMember(json, "speed", transition.speed);
    encodeOptionalMember(json, "advanceOnClick", transition.advanceOnClick);
    encodeMilliseconds(json, "advanceAfterMilliseconds", transition.advanceAfterMilliseconds);
    encodeMilliseconds(json, "durationMilliseconds", transition.durationMilliseconds);
    json["rawXML"] = encodeJSON(transition.rawXML);
    return json;
}

template <>
SlideTransition decodeJSON<SlideTransition>(const JSONValue& json) {
    return SlideTransition{
        .effect = decodeOptionalMember<CanonicalText>(json, "effect"),
        .effectNamespace = decodeOptionalMember<CanonicalText>(json, "effectNamespace"),
        .speed = decodeOptionalMember<CanonicalText>(json, "speed"),
        .advanceOnClick = decodeOptionalMember<bool>(json, "advanceOnClick"),
        .advanceAfterMilliseconds = decodeOptionalMilliseconds(json, "advanceAfterMilliseconds"),
        .durationMilliseconds = decodeOptionalMilliseconds(json, "durationMilliseconds"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const TimingNode& node) {
    JSONValue json = JSONValue::object();
    json["name"] = encodeJSON(node.name);
    json["namespace"] = encodeJSON(node.namespaceURI);
    json["attributes"] = encodeTextMap(node.attributes);
    encodeOptionalMember(json, "text", node.text);
    json["children"] = encodeJSON(node.children);
    return json;
}

template <>
TimingNode decodeJSON<TimingNode>(const JSONValue& json) {
    return TimingNode{
        .name = decodeMember<CanonicalText>(json, "name"),
        .namespaceURI = decodeMember<CanonicalText>(json, "namespace"),
        .attributes = decodeTextMapMember<CanonicalText>(json, "attributes"),
        .text = decodeOptionalMember<CanonicalText>(json, "text"),
        .children = decodeMember<std::vector<TimingNode>>(json, "children"),
    };
}

constexpr auto recordFields(std::type_identity<SlideTiming>) {
    return std::tuple{Field{"root", &SlideTiming::root}, Field{"targetElementIDs", &SlideTiming::targetElementIDs},
                      Field{"rawXML", &SlideTiming::rawXML}};
}

JSONValue encodeJSON(const SlideTiming& timing) {
    return FieldCoding::encodeRecord(timing);
}

template <>
SlideTiming decodeJSON<SlideTiming>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideTiming>(json);
}

}  // namespace SlideCore
