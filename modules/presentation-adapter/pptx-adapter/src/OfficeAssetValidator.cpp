#include <PPTXAdapter/OfficeAssetValidator.hpp>

#include <OOXMLCore/RelationshipSet.hpp>
#include <Platform/Text.hpp>
#include <Platform/XML.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <map>
#include <optional>

namespace PPTXAdapter {

using OOXMLCore::ZipArchive;
using PresentationModel::PresentationThemeError;

namespace {

const std::map<std::string, std::string>& expectedContentTypes() {
    static const std::map<std::string, std::string> types = {
        {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml"},
        {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.main+xml"},
        {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"},
        {"dotm", "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"},
        {"xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
        {"xltm", "application/vnd.ms-excel.template.macroEnabled.main+xml"},
        {"thmx", "application/vnd.openxmlformats-officedocument.themeManager+xml"},
    };
    return types;
}

// The overrides of a content types part, read with namespace processing on.
class AssetContentTypes : public Platform::XMLHandler {
public:
    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        const auto [uri, local] = Platform::splitNamespacedName(name);
        if (uri != "http://schemas.openxmlformats.org/package/2006/content-types" || local != "Override") return;
        const std::string* partName = Platform::findAttribute(attributes, "PartName");
        const std::string* contentType = Platform::findAttribute(attributes, "ContentType");
        if (partName && contentType) parts[*partName] = *contentType;
    }

    std::map<std::string, std::string> parts;
};

bool exceedsLimits(const ZipArchive& archive) {
    if (archive.entryOrder().size() != archive.entries().size() ||
        archive.entryOrder().size() > OfficeAssetValidator::maxEntryCount)
        return true;
    std::int64_t total = 0;
    for (const auto& [name, entry] : archive.entries()) {
        if (entry.uncompressedSize > OfficeAssetValidator::maxEntryBytes) return true;
        total += entry.uncompressedSize;  // each at most 128 MiB and at most 20000 of them: no overflow
    }
    return total > OfficeAssetValidator::maxTotalBytes;
}

[[noreturn]] void mismatch() {
    throw PresentationThemeError::invalidPackage("file extension does not match its Office content");
}

}  // namespace

const std::set<std::string>& OfficeAssetValidator::extensions() {
    static const std::set<std::string> names = [] {
        std::set<std::string> result;
        for (const auto& [extension, type] : expectedContentTypes()) result.insert(extension);
        return result;
    }();
    return names;
}

void OfficeAssetValidator::validate(ZipArchive::Bytes bytes, std::string_view extension) {
    validate(std::move(bytes), extension,
             [](const ZipArchive& archive, const std::string& name) { return archive.read(name, maxEntryBytes); });
}

void OfficeAssetValidator::validate(ZipArchive::Bytes bytes, std::string_view extension, const EntryReader& read) {
    const auto expected = expectedContentTypes().find(Platform::asciiLowercased(extension));
    if (expected == expectedContentTypes().end())
        throw PresentationThemeError::invalidPackage("unsupported template extension");

    const ZipArchive archive(std::move(bytes));
    if (exceedsLimits(archive)) throw PresentationThemeError::invalidPackage("template exceeds library limits");

    AssetContentTypes contentTypes;
    Platform::XMLParseOptions options;
    options.processNamespaces = true;
    try {
        Platform::parseXML(read(archive, "[Content_Types].xml"), contentTypes, options);
    } catch (const Platform::XMLParseError&) {
        throw PresentationThemeError::invalidPackage("invalid content types");
    }

    const auto rels = OOXMLCore::RelationshipSet::parse(read(archive, "_rels/.rels"), "");
    const auto* officeDocument = rels.first("/officeDocument");
    const auto target = officeDocument ? rels.resolveTarget(*officeDocument) : std::nullopt;
    if (!target) mismatch();
    const auto declared = contentTypes.parts.find("/" + *target);
    if (declared == contentTypes.parts.end() || declared->second != expected->second || !archive.contains(*target))
        mismatch();

    for (const std::string& name : archive.entryOrder()) {
        if (!name.ends_with("/")) read(archive, name);
    }
}

}  // namespace PPTXAdapter
