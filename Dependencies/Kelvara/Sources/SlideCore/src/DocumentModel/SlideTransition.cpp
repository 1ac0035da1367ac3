/*
 * Maps slide transitions, timing nodes and whole timings to JSON and back. Each type has a field
 * table followed by an encode and decode pair that hands over to FieldCoding, so the tables alone
 * decide the JSON names. Raw XML is carried as a field next to the parsed values, and neither is
 * derived from the other here.
 */
#include "SlideCore/SlideTiming.hpp"
#include "SlideCore/SlideTransition.hpp"

namespace SlideCore {

using Platform::CodedField;
using Platform::Field;

// The two time values name the Milliseconds coding explicitly, since their plain integer type
// alone would not carry that rule.
constexpr auto recordFields(std::type_identity<SlideTransition>) {
    return std::tuple{
        Field{"effect", &SlideTransition::effect},
        Field{"effectNamespace", &SlideTransition::effectNamespace},
        Field{"speed", &SlideTransition::speed},
        Field{"advanceOnClick", &SlideTransition::advanceOnClick},
        CodedField{"advanceAfterMilliseconds", &SlideTransition::advanceAfterMilliseconds, Milliseconds{}},
        CodedField{"durationMilliseconds", &SlideTransition::durationMilliseconds, Milliseconds{}},
        Field{"rawXML", &SlideTransition::rawXML}};
}

JSONValue encodeJSON(const SlideTransition& transition) {
    return FieldCoding::encodeRecord(transition);
}

template <>
SlideTransition decodeJSON<SlideTransition>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideTransition>(json);
}

// The JSON name "namespace" belongs to the member namespaceURI, because namespace is a reserved
// word in C++.
constexpr auto recordFields(std::type_identity<TimingNode>) {
    return std::tuple{Field{"name", &TimingNode::name}, Field{"namespace", &TimingNode::namespaceURI},
                      Field{"attributes", &TimingNode::attributes}, Field{"text", &TimingNode::text},
                      Field{"children", &TimingNode::children}};
}

JSONValue encodeJSON(const TimingNode& node) {
    return FieldCoding::encodeRecord(node);
}

template <>
TimingNode decodeJSON<TimingNode>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TimingNode>(json);
}

// The target element IDs are stored as their own member; decoding does not collect them again from
// root.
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
