#pragma once
// An opened presentation package, read in place from its file or held in memory. Every read of a
// deck starts here. The value never changes after open(); copies share the package, so any number of
// threads may read copies at once. Only the part jobs, the parsed relationship parts and the
// presentation part's lists are kept, each made once on first use and shared by every copy; each
// operation inflates the other parts it needs.
//
// The class holds the document-level calls: opening, part access, the part jobs, the inventory,
// the repair pass and the reads the inspector runs. Each read lives in the header named for it
// (MasterThemes, MasterOutline, PackageWeight, ExternalLinks, DocumentPropertiesReader,
// HiddenSlides, SharingFacts); the calls below forward to those.
#include <OOXMLCore/RelationshipSet.hpp>
#include <OOXMLCore/ZipArchive.hpp>
#include <Platform/Files.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class ThreadPool;
}  // namespace Platform

namespace PresentationModel {
struct DocumentProperties;
struct EmbeddedFont;
struct ExternalLink;
struct MasterOutline;
struct PackageWeight;
struct PresentationInventory;
struct PresentationThemes;
struct RepairPlan;
struct RepairPreview;
struct RepairReport;
}  // namespace PresentationModel

namespace PPTXAdapter {

class PlannedJobs;
class PresentationLists;
class ReadRelationships;
struct PartJob;
struct SlideSharingFacts;

class PresentationDocument {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Opens the file and checks that it is a presentation package. The package is read in place,
    // a range at a time as parts are asked for, while the file keeps the identity it had when it
    // was opened; a file modified too recently for its identity to be trusted is read whole at
    // once instead (never memory-mapped either way).
    // Throws PresentationThemeError: legacyBinaryPresentation, encryptedPresentation,
    // invalidPackage, or unsupportedFormat (bytes that are no ZIP package at all, or a package
    // whose main part is outside "ppt/").
    //
    // Every public call below throws PresentationThemeError for whatever goes wrong with the
    // package (the package core's errors mapped, running out of memory as invalidPackage) and
    // Platform::CancellationError when cancelled; nothing else, short of a fault of ours.
    static PresentationDocument open(const std::filesystem::path& url);
    // The same checks on bytes already read from url.
    static PresentationDocument open(const std::filesystem::path& url, std::shared_ptr<const Bytes> bytes);

    const std::filesystem::path& url() const noexcept { return url_; }
    const OOXMLCore::ZipArchive& archive() const noexcept { return archive_; }
    const std::string& presentationPartPath() const noexcept { return presentationPartPath_; }

    // --- Part access -----------------------------------------------------------------------

    // A part's bytes through the capped reader; package errors become PresentationThemeError.
    // A part stored in UTF-16 comes back decoded to UTF-8, its declaration saying UTF-8.
    Bytes readPart(const std::string& path) const;
    // The first `length` bytes of a part, inflating no more; the part's CRC, which covers all
    // of it, is not checked. Package errors become PresentationThemeError.
    Bytes readPartPrefix(const std::string& path, std::size_t length) const;

    // The relationship ids ("r:id", else any "…:id") of every element with this local name,
    // in document order. Throws malformedXML naming the part, and invalidPackage for a list
    // longer than any package holds (65,535 parts).
    static std::vector<std::string> relationshipIDs(std::span<const std::uint8_t> xml, const std::string& part,
                                                    std::string_view elementLocalName);

    // relationshipIDs of the presentation part. Its slide, slide master, notes master and handout
    // master lists are parsed together once per document and shared by every copy.
    std::vector<std::string> presentationListIDs(std::string_view elementLocalName) const;

    // The relationships of a part (the empty path is the package). A missing relationships
    // part is invalidPackage("<rels path> not found"); relationshipsIfPresent gives none instead.
    // Each part is parsed once per document; the reference stays valid while the document or
    // any copy of it lives.
    const OOXMLCore::RelationshipSet& relationships(const std::string& partPath) const;
    const std::optional<OOXMLCore::RelationshipSet>& relationshipsIfPresent(const std::string& partPath) const;

    // --- Part jobs and the inventory (PartJobs.cpp, Inventory.cpp) ---------------------------

    // Every XML part to scan, once each, in order: slides, layouts, masters, notes slides, notes and
    // handout masters, the presentation part, diagrams, charts, themes. forRepair adds each
    // diagram's drawing part right after its data part. Planned on the first call for the document
    // and all its copies; later calls share that plan, which lives as long as the document or any
    // copy of it. Throws PresentationThemeError.
    const std::vector<PartJob>& partJobs(bool forRepair) const;

    // Scans every job's part on the pool and merges the results in job order. Throws
    // PresentationThemeError, or Platform::CancellationError when the caller's token is cancelled.
    PresentationModel::PresentationInventory inspect() const;
    PresentationModel::PresentationInventory inspect(Platform::ThreadPool& pool) const;

    // --- The repair pass (RepairPass.cpp) ----------------------------------------------------

    // What the plan would change.
    PresentationModel::RepairPreview preview(const PresentationModel::RepairPlan& plan) const;
    PresentationModel::RepairPreview preview(const PresentationModel::RepairPlan& plan,
                                             Platform::ThreadPool& pool) const;
    // Writes the repaired copy atomically to destination, which must not be the opened file.
    PresentationModel::RepairReport write(const PresentationModel::RepairPlan& plan,
                                          const std::filesystem::path& destination) const;
    PresentationModel::RepairReport write(const PresentationModel::RepairPlan& plan,
                                          const std::filesystem::path& destination, Platform::ThreadPool& pool) const;

    // --- The reads the inspector runs, each in its own header ---------------------------------

    PresentationModel::PresentationThemes themeSchemes() const;           // MasterThemes.hpp
    std::vector<PresentationModel::MasterOutline> masterOutline() const;  // MasterOutline.hpp
    PresentationModel::PackageWeight weight(int largestCount) const;      // PackageWeight.hpp
    std::vector<PresentationModel::EmbeddedFont> embeddedFonts() const;   // PackageWeight.hpp
    std::vector<PresentationModel::ExternalLink> externalLinks() const;   // ExternalLinks.hpp
    PresentationModel::DocumentProperties documentProperties() const;     // DocumentPropertiesReader.hpp
    std::vector<std::int64_t> hiddenSlideNumbers() const;                 // HiddenSlides.hpp
    std::vector<SlideSharingFacts> sharingFacts() const;                  // SharingFacts.hpp

private:
    // The parsed relationships of a part, kept for the document and its copies.
    const std::optional<OOXMLCore::RelationshipSet>& readRelationships(const std::string& partPath) const;

    static PresentationDocument openSource(const std::filesystem::path& url,
                                           std::shared_ptr<const OOXMLCore::PackageSource> source);

    PresentationDocument(std::filesystem::path url, OOXMLCore::ZipArchive archive, std::string presentationPartPath);

    std::filesystem::path url_;
    OOXMLCore::ZipArchive archive_;
    std::string presentationPartPath_;
    std::shared_ptr<PlannedJobs> partPlan_;                 // shared by every copy; see PlannedJobs.hpp
    std::shared_ptr<ReadRelationships> readRelationships_;  // the same; see ReadRelationships.hpp
    std::shared_ptr<PresentationLists> presentationLists_;  // the same; see PresentationLists.hpp
};

}  // namespace PPTXAdapter
