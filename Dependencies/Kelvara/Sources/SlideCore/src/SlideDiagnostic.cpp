/*
 * Converts diagnostics and their locations to and from JSON. Each of the two types has one table
 * that pairs field names with member pointers, while the encode and decode functions only forward
 * to FieldCoding. The type_identity argument carries no data and just selects the table for a
 * type.
 */
#include "SlideCore/SlideDiagnostic.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<DiagnosticLocation>) {
    return std::tuple{
        Field{"part", &DiagnosticLocation::part}, Field{"sourceElement", &DiagnosticLocation::sourceElement},
        Field{"slideID", &DiagnosticLocation::slideID}, Field{"elementID", &DiagnosticLocation::elementID}};
}

JSONValue encodeJSON(const DiagnosticLocation& location) {
    return FieldCoding::encodeRecord(location);
}

constexpr auto recordFields(std::type_identity<SlideDiagnostic>) {
    return std::tuple{Field{"code", &SlideDiagnostic::code},         Field{"feature", &SlideDiagnostic::feature},
                      Field{"severity", &SlideDiagnostic::severity}, Field{"stage", &SlideDiagnostic::stage},
                      Field{"action", &SlideDiagnostic::action},     Field{"location", &SlideDiagnostic::location},
                      Field{"count", &SlideDiagnostic::count},       Field{"message", &SlideDiagnostic::message}};
}

JSONValue encodeJSON(const SlideDiagnostic& diagnostic) {
    return FieldCoding::encodeRecord(diagnostic);
}

// The argument is a JSONValue for both records, so overloading cannot tell them apart; the caller
// names the wanted type as the template argument.
template <>
DiagnosticLocation decodeJSON<DiagnosticLocation>(const JSONValue& json) {
    return FieldCoding::decodeRecord<DiagnosticLocation>(json);
}

template <>
SlideDiagnostic decodeJSON<SlideDiagnostic>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideDiagnostic>(json);
}

}  // namespace SlideCore
