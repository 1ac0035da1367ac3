#include <OOXMLCore/OOXMLError.hpp>

#include <Platform/Text.hpp>

namespace OOXMLCore {

std::string OOXMLError::description() const {
    const std::string name(kindName(kind_));
    switch (kind_) {
        case Kind::corruptedContainer:
        case Kind::unsupportedForWriting:
            return name + "(detail: " + Platform::quoted(detail_) + ")";
        case Kind::missingEntry:
            return name + "(" + Platform::quoted(entry_) + ")";
        case Kind::crcMismatch:
            return name + "(entry: " + Platform::quoted(entry_) + ")";
        case Kind::malformedXML:
            return name + "(part: " + Platform::quoted(part_) + ", detail: " + Platform::quoted(detail_) + ")";
    }
    return name;
}

}  // namespace OOXMLCore
