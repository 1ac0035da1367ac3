#include <OOXMLCore/RelationshipScanner.hpp>

#include <OOXMLCore/XMLTokenizer.hpp>

#include "XMLText.hpp"

#include <Platform/XML.hpp>

#include <optional>
#include <strings.h>

namespace OOXMLCore::RelationshipScanner {

std::vector<RelationshipSite> scan(std::span<const std::uint8_t> bytes, std::string_view partPath) {
    static const NameSet relationshipAttributes{"Id", "Type", "Target", "TargetMode"};
    static const NameSet everyElement;
    std::vector<RelationshipSite> sites;
    XMLTokenizer::walk(bytes, partPath, relationshipAttributes, everyElement, [&](const XMLTokenizer::Event& event) {
        const auto* start = std::get_if<XMLTokenizer::StartTag>(&event);
        if (!start || Platform::localName(start->name) != "Relationship") return;
        std::optional<std::string_view> id, type, targetMode;
        const XMLTokenizer::Attribute* target = nullptr;
        for (const XMLTokenizer::Attribute& attribute : start->attributes) {
            if (attribute.name == "Id")
                id = attribute.value;
            else if (attribute.name == "Type")
                type = attribute.value;
            else if (attribute.name == "Target")
                target = &attribute;
            else
                targetMode = attribute.value;
        }
        if (!id || !type || !target) return;
        const bool isExternal =
            targetMode && targetMode->size() == 8 && ::strncasecmp(targetMode->data(), "External", 8) == 0;
        sites.push_back({std::string(*id), std::string(*type), std::string(target->value), isExternal,
                         target->valueRange, target->quote});
    });
    return sites;
}

}  // namespace OOXMLCore::RelationshipScanner
