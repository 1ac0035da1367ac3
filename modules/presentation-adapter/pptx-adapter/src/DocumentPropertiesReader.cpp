#include <PPTXAdapter/DocumentPropertiesReader.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "TopLevelElements.hpp"
#include "XMLParsing.hpp"

#include <Platform/Text.hpp>
#include <PresentationModel/DocumentProperties.hpp>

#include <algorithm>
#include <set>

namespace PPTXAdapter {

using PresentationModel::DocumentProperties;

namespace {

// Collects the character data directly inside each child of the root. CDATA counts as text:
// a value written as CDATA is a value, and clearing it must see it.
class TopLevelTextCollector : public Platform::XMLHandler {
public:
    void startElement(const std::string& name, const Platform::XMLAttributes&) override {
        if (++depth_ == 2) {
            current_ = std::string(Platform::localName(name));
            text[*current_];
        }
    }

    void endElement(const std::string&) override {
        if (depth_ == 2) current_.reset();
        --depth_;
    }

    void characters(std::string_view chunk) override {
        if (depth_ == 2 && current_) text[*current_].append(chunk);
    }

    std::map<std::string, std::string> text;

private:
    int depth_ = 0;
    std::optional<std::string> current_;
};

bool startsWithThumbnailPrefix(std::string_view entryName) {
    constexpr std::string_view prefix = "docprops/thumbnail";
    if (entryName.size() < prefix.size()) return false;
    return Platform::equalsIgnoringASCIICase(entryName.substr(0, prefix.size()), prefix);
}

}  // namespace

std::map<std::string, std::string> textOfTopLevelElements(std::span<const std::uint8_t> xml, const std::string& part) {
    TopLevelTextCollector collector;
    parseOrThrow(xml, collector, part);
    return std::move(collector.text);
}

DocumentProperties documentProperties(const PresentationDocument& document) {
    const OOXMLCore::ZipArchive& archive = document.archive();
    using Field = DocumentProperties::Field;
    const auto fields = PresentationModel::allCases<Field>();

    std::set<std::string> partPaths;
    for (const Field field : fields) partPaths.emplace(DocumentProperties::partPath(field));

    DocumentProperties properties;
    for (const std::string& path : partPaths) {
        if (!archive.contains(path)) continue;
        properties.parts.insert(path);
        const auto text = textOfTopLevelElements(document.readPart(path), path);
        for (const Field field : fields) {
            if (DocumentProperties::partPath(field) != path) continue;
            if (const auto found = text.find(std::string(DocumentProperties::localName(field))); found != text.end())
                properties.values[field] = found->second;
        }
    }
    properties.hasThumbnail = std::ranges::any_of(archive.entryOrder(), startsWithThumbnailPrefix);
    return properties;
}

}  // namespace PPTXAdapter
