#include "PresentationModel/RunPropertySite.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

JSONValue encodeJSON(RunPropertySite value) {
    return coding::encodeEnumeration(value);
}

template <>
RunPropertySite decodeJSON<RunPropertySite>(const JSONValue& json) {
    return coding::decodeEnumeration<RunPropertySite>(json);
}

JSONValue encodeJSON(LanguageProperty value) {
    return coding::encodeEnumeration(value);
}

template <>
LanguageProperty decodeJSON<LanguageProperty>(const JSONValue& json) {
    return coding::decodeEnumeration<LanguageProperty>(json);
}

}  // namespace PresentationModel
