#include <PPTXAdapter/PresentationDocument.hpp>

#include <algorithm>
#include <cstdint>

#include <PPTXAdapter/DocumentPropertiesReader.hpp>
#include <PPTXAdapter/ExternalLinks.hpp>
#include <PPTXAdapter/HiddenSlides.hpp>
#include <PPTXAdapter/MasterOutline.hpp>
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PackageWeight.hpp>
#include <PPTXAdapter/SharingFacts.hpp>

#include "DeckLimits.hpp"
#include "PlannedJobs.hpp"
#include "PresentationLists.hpp"
#include "ReadRelationships.hpp"
#include "WordedErrors.hpp"
#include "XMLParsing.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/OpaqueContainerProbe.hpp>
#include <OOXMLCore/XMLEncoding.hpp>
#include <Platform/Files.hpp>
#include <Platform/XML.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>

#include <system_error>

namespace PPTXAdapter {

using OOXMLCore::RelationshipSet;
using OOXMLCore::ZipArchive;
using PresentationModel::PresentationThemeError;

namespace {

class RelationshipIDCollector : public Platform::XMLEventHandler {
public:
    explicit RelationshipIDCollector(std::string_view localName) : localName_(localName) {}

    // Past the list limit the ids are only counted, so a hostile list costs no memory.
    void startElement(std::string_view name, const Platform::XMLAttributeList& attributes) override {
        if (Platform::localName(name) != localName_) return;
        const auto id = relationshipID(attributes);
        if (!id) return;
        if (++count <= mostListedParts) ids.emplace_back(*id);
    }

    std::vector<std::string> ids;
    std::size_t count = 0;

private:
    std::string_view localName_;
};

// Every list of the presentation part in one pass, with the same rules as RelationshipIDCollector.
class PresentationListCollector : public Platform::XMLEventHandler {
public:
    void startElement(std::string_view name, const Platform::XMLAttributeList& attributes) override {
        const auto list = PresentationLists::indexOf(Platform::localName(name));
        if (!list) return;
        const auto id = relationshipID(attributes);
        if (!id) return;
        auto& [ids, count] = lists[*list];
        if (++count <= mostListedParts) ids.emplace_back(*id);
    }

    PresentationLists::Lists lists;
};

// The name a message gives the file: a folder path written with a trailing separator still names
// its last folder.
std::string lastPathComponent(const std::filesystem::path& url) {
    return (url.has_filename() ? url.filename() : url.parent_path().filename()).string();
}

// Whether bytes that do not parse as a ZIP package still show one: a ZIP signature at the start
// or an end record somewhere. Text, HTML or an image shows neither, and is no damaged presentation.
// A file read in place is searched a piece at a time.
bool looksLikeZip(const OOXMLCore::PackageSource& source) {
    constexpr std::string_view endRecord("PK\x05\x06", 4);
    constexpr std::int64_t piece = std::int64_t{1} << 20;
    const auto textOf = [](const ZipArchive::Bytes& bytes) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    if (const auto* memory = source.memory())
        return textOf(*memory).starts_with("PK") || textOf(*memory).find(endRecord) != std::string_view::npos;
    for (std::int64_t offset = 0; offset < source.size();) {
        const auto length = std::min(piece, source.size() - offset);
        const ZipArchive::Bytes bytes = source.read(offset, length);
        if ((offset == 0 && textOf(bytes).starts_with("PK")) || textOf(bytes).find(endRecord) != std::string_view::npos)
            return true;
        if (offset + length == source.size()) break;
        // Pieces overlap by a signature's length less one, so no signature falls between two.
        offset += length - static_cast<std::int64_t>(endRecord.size() - 1);
    }
    return false;
}

ZipArchive parseArchive(std::shared_ptr<const OOXMLCore::PackageSource> source) {
    try {
        return ZipArchive(source);
    } catch (const OOXMLCore::OOXMLError& error) {
        if (!looksLikeZip(*source))
            throw PresentationThemeError::unsupportedFormat(
                "it is not a ZIP package, which every .pptx, .pptm, .potx and .potm file is");
        throw PresentationThemeError::wrapping(error);
    }
}

// What the container probe needs of the start of the package: a few bytes, and the first
// mebibyte only when they show a compound file.
std::optional<OOXMLCore::OpaqueContainerProbe::Finding> probeContainer(const OOXMLCore::PackageSource& source) {
    if (const auto* memory = source.memory()) return OOXMLCore::OpaqueContainerProbe::probe(*memory);
    constexpr std::int64_t signatureLength = 8;
    constexpr std::int64_t window = std::int64_t{1} << 20;
    if (!OOXMLCore::OpaqueContainerProbe::probe(source.read(0, std::min(signatureLength, source.size()))))
        return std::nullopt;
    return OOXMLCore::OpaqueContainerProbe::probe(source.read(0, std::min(window, source.size())));
}

}  // namespace

PresentationDocument::PresentationDocument(std::filesystem::path url, ZipArchive archive,
                                           std::string presentationPartPath)
    : url_(std::move(url)),
      archive_(std::move(archive)),
      presentationPartPath_(std::move(presentationPartPath)),
      partPlan_(std::make_shared<PlannedJobs>()),
      readRelationships_(std::make_shared<ReadRelationships>()),
      presentationLists_(std::make_shared<PresentationLists>()) {}

PresentationDocument PresentationDocument::open(const std::filesystem::path& url) {
    std::optional<Platform::UnchangedFile> file;
    std::shared_ptr<const Bytes> bytes;
    try {
        file = Platform::UnchangedFile::open(url);
        // Without an identity to trust, a later read could not tell whether the file still holds
        // what was opened: the bytes are taken now.
        std::optional<Platform::FileIdentity> identity;
        if (!file) bytes = std::make_shared<const Bytes>(Platform::readFile(url, identity));
    } catch (const std::system_error& error) {
        // A file the user may not read is no damaged package.
        if (error.code() == std::errc::permission_denied || error.code() == std::errc::operation_not_permitted)
            throw PresentationThemeError::permissionDenied();
        throw PresentationThemeError::invalidPackage("cannot read " + lastPathComponent(url) + ": " +
                                                     error.code().message());
    } catch (const std::bad_alloc&) {
        throw PresentationThemeError::invalidPackage("cannot read " + lastPathComponent(url) + ": not enough memory");
    }
    if (!file) return open(url, std::move(bytes));
    return worded([&] { return openSource(url, std::make_shared<const OOXMLCore::PackageSource>(std::move(*file))); });
}

PresentationDocument PresentationDocument::open(const std::filesystem::path& url, std::shared_ptr<const Bytes> bytes) {
    return worded([&] { return openSource(url, std::make_shared<const OOXMLCore::PackageSource>(std::move(bytes))); });
}

PresentationDocument PresentationDocument::openSource(const std::filesystem::path& url,
                                                      std::shared_ptr<const OOXMLCore::PackageSource> source) {
    if (const auto finding = probeContainer(*source)) {
        if (*finding == OOXMLCore::OpaqueContainerProbe::Finding::encryptedOOXML)
            throw PresentationThemeError::encryptedPresentation();
        throw PresentationThemeError::legacyBinaryPresentation();
    }
    PresentationDocument document(url, parseArchive(std::move(source)), {});
    // An encrypted entry could be neither read nor written back: refused now, before the user
    // inspects and plans a repair that could never be saved.
    for (const auto& [name, entry] : document.archive_.entries()) {
        if ((entry.flag & ZipArchive::encryptedFlag) != 0)
            throw PresentationThemeError::invalidPackage(name + " is stored encrypted, which Tavolin cannot read");
    }
    if (!document.archive_.contains("[Content_Types].xml"))
        throw PresentationThemeError::invalidPackage("[Content_Types].xml not found — not an OOXML package");

    const RelationshipSet packageRels = document.relationships("");
    const auto* officeDocument = packageRels.first("/officeDocument");
    const auto target = officeDocument ? packageRels.resolveTarget(*officeDocument) : std::nullopt;
    if (!target || !document.archive_.contains(*target))
        throw PresentationThemeError::invalidPackage("officeDocument relationship not found");
    if (!target->starts_with("ppt/"))
        throw PresentationThemeError::unsupportedFormat("officeDocument part is " + *target +
                                                        " — not a PowerPoint package");
    document.presentationPartPath_ = *target;
    return document;
}

// A part stored in UTF-16 is decoded here, once, so that every parser, scanner and patcher after
// this point reads UTF-8; untouched entries are still copied as they are stored.
PresentationDocument::Bytes PresentationDocument::readPart(const std::string& path) const {
    return worded([&] {
        Bytes bytes = archive_.read(path);
        if (OOXMLCore::XMLEncoding::isUTF16(bytes)) return OOXMLCore::XMLEncoding::utf8FromUTF16(bytes, path);
        return bytes;
    });
}

PresentationDocument::Bytes PresentationDocument::readPartPrefix(const std::string& path, std::size_t length) const {
    return worded([&] {
        Bytes prefix = archive_.readPrefix(path, static_cast<std::int64_t>(std::min<std::size_t>(length, INT64_MAX)));
        // A UTF-16 part is read whole and decoded, so every reader sees the same UTF-8 text.
        if (OOXMLCore::XMLEncoding::isUTF16(prefix)) return readPart(path);
        return prefix;
    });
}

std::vector<std::string> PresentationDocument::relationshipIDs(std::span<const std::uint8_t> xml,
                                                               const std::string& part,
                                                               std::string_view elementLocalName) {
    RelationshipIDCollector collector(elementLocalName);
    parseOrThrow(xml, collector, part);
    requireListWithinLimit(collector.count, part, listedPartsNoun(elementLocalName));
    return std::move(collector.ids);
}

std::vector<std::string> PresentationDocument::presentationListIDs(std::string_view elementLocalName) const {
    const auto list = PresentationLists::indexOf(elementLocalName);
    if (!list) return relationshipIDs(readPart(presentationPartPath_), presentationPartPath_, elementLocalName);
    const auto& [ids, count] = presentationLists_->lists([&] {
        PresentationListCollector collector;
        parseOrThrow(readPart(presentationPartPath_), collector, presentationPartPath_);
        return std::move(collector.lists);
    })[*list];
    requireListWithinLimit(count, presentationPartPath_, listedPartsNoun(elementLocalName));
    return ids;
}

const std::optional<RelationshipSet>& PresentationDocument::relationshipsIfPresent(const std::string& partPath) const {
    return readRelationships(partPath);
}

const std::optional<RelationshipSet>& PresentationDocument::readRelationships(const std::string& partPath) const {
    return *readRelationships_->find(partPath, [&]() -> std::optional<RelationshipSet> {
        const std::string relsPath = RelationshipSet::relsPath(partPath);
        if (!archive_.contains(relsPath)) return std::nullopt;
        const Bytes bytes = readPart(relsPath);
        return worded([&] {
            auto rels = RelationshipSet::parse(bytes, partPath);
            requireListWithinLimit(rels.relationships.size(), relsPath, "relationships");
            return std::optional(std::move(rels));
        });
    });
}

const RelationshipSet& PresentationDocument::relationships(const std::string& partPath) const {
    if (const auto& rels = readRelationships(partPath)) return *rels;
    throw PresentationThemeError::invalidPackage(RelationshipSet::relsPath(partPath) + " not found");
}

// The reads the inspector runs, as document-level calls; each read lives in its own file, and
// what it throws is worded here.

PresentationModel::PresentationThemes PresentationDocument::themeSchemes() const {
    return worded([&] { return PPTXAdapter::themeSchemes(*this); });
}

std::vector<PresentationModel::MasterOutline> PresentationDocument::masterOutline() const {
    return worded([&] { return PPTXAdapter::masterOutline(*this); });
}

PresentationModel::PackageWeight PresentationDocument::weight(int largestCount) const {
    return worded([&] { return PPTXAdapter::weight(*this, largestCount); });
}

std::vector<PresentationModel::EmbeddedFont> PresentationDocument::embeddedFonts() const {
    return worded([&] { return PPTXAdapter::embeddedFonts(*this); });
}

std::vector<PresentationModel::ExternalLink> PresentationDocument::externalLinks() const {
    return worded([&] { return PPTXAdapter::externalLinks(*this); });
}

PresentationModel::DocumentProperties PresentationDocument::documentProperties() const {
    return worded([&] { return PPTXAdapter::documentProperties(*this); });
}

std::vector<std::int64_t> PresentationDocument::hiddenSlideNumbers() const {
    return worded([&] { return PPTXAdapter::hiddenSlideNumbers(*this); });
}

std::vector<SlideSharingFacts> PresentationDocument::sharingFacts() const {
    return worded([&] { return PPTXAdapter::sharingFacts(*this); });
}

}  // namespace PPTXAdapter
