#include "PresentationModel/DocumentProperties.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
namespace {

constexpr std::string_view corePart = "docProps/core.xml";
constexpr std::string_view appPart = "docProps/app.xml";

struct FieldStorage {
    std::string_view partPath;
    std::string_view localName;
    std::string_view qualifiedNameForInsertion;
};

FieldStorage storage(DocumentProperties::Field field) {
    using Field = DocumentProperties::Field;
    switch (field) {
        case Field::title:
            return {corePart, "title", "dc:title"};
        case Field::subject:
            return {corePart, "subject", "dc:subject"};
        case Field::creator:
            return {corePart, "creator", "dc:creator"};
        case Field::lastModifiedBy:
            return {corePart, "lastModifiedBy", "cp:lastModifiedBy"};
        case Field::keywords:
            return {corePart, "keywords", "cp:keywords"};
        case Field::comments:
            return {corePart, "description", "dc:description"};
        case Field::category:
            return {corePart, "category", "cp:category"};
        case Field::revision:
            return {corePart, "revision", "cp:revision"};
        case Field::company:
            return {appPart, "Company", "Company"};
        case Field::manager:
            return {appPart, "Manager", "Manager"};
    }
    return {};
}

}  // namespace

static auto hashFields(const DocumentProperties& value) {
    return std::tie(value.values, value.hasThumbnail, value.parts);
}
static auto hashFields(const DocumentPropertyChange& value) {
    return std::tie(value.field, value.newValue);
}
static auto hashFields(const PropertyEffect& value) {
    return std::tie(value.field, value.before, value.after);
}

std::string_view DocumentProperties::partPath(Field field) {
    return storage(field).partPath;
}

std::string_view DocumentProperties::localName(Field field) {
    return storage(field).localName;
}

std::string_view DocumentProperties::qualifiedNameForInsertion(Field field) {
    return storage(field).qualifiedNameForInsertion;
}

bool DocumentProperties::canWrite(Field field) const {
    return parts.contains(CanonicalText(partPath(field)));
}

JSONValue encodeJSON(DocumentProperties::Field value) {
    return coding::encodeEnumeration(value);
}

template <>
DocumentProperties::Field decodeJSON<DocumentProperties::Field>(const JSONValue& json) {
    return coding::decodeEnumeration<DocumentProperties::Field>(json);
}

JSONValue encodeJSON(const DocumentProperties& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "values", value.values);
    coding::put(json, "hasThumbnail", value.hasThumbnail);
    coding::put(json, "parts", value.parts);
    return json;
}

template <>
DocumentProperties decodeJSON<DocumentProperties>(const JSONValue& json) {
    return {
        coding::get<std::map<DocumentProperties::Field, CanonicalText>>(json, "values"),
        coding::get<bool>(json, "hasThumbnail"),
        coding::get<std::set<CanonicalText>>(json, "parts"),
    };
}

JSONValue encodeJSON(const DocumentPropertyChange& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "field", value.field);
    coding::put(json, "newValue", value.newValue);
    return json;
}

template <>
DocumentPropertyChange decodeJSON<DocumentPropertyChange>(const JSONValue& json) {
    return {coding::get<DocumentProperties::Field>(json, "field"), coding::get<CanonicalText>(json, "newValue")};
}

JSONValue encodeJSON(const PropertyEffect& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "field", value.field);
    coding::put(json, "before", value.before);
    coding::put(json, "after", value.after);
    return json;
}

template <>
PropertyEffect decodeJSON<PropertyEffect>(const JSONValue& json) {
    return {
        coding::get<DocumentProperties::Field>(json, "field"),
        coding::get<std::optional<CanonicalText>>(json, "before"),
        coding::get<CanonicalText>(json, "after"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<DocumentProperties>::operator()(const DocumentProperties& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<DocumentPropertyChange>::operator()(const DocumentPropertyChange& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<PropertyEffect>::operator()(const PropertyEffect& value) const {
    return hashOfFields(value);
}
