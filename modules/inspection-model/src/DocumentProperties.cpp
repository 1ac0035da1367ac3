#include "PresentationModel/DocumentProperties.hpp"

#include "CodingSupport.hpp"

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

template struct Coder<DocumentProperties>;
template struct Coder<DocumentPropertyChange>;
template struct Coder<PropertyEffect>;

}  // namespace PresentationModel

using namespace PresentationModel;
