#pragma once
// The engine's view of a PPTX or PPTM package: the ZIP archive, its content
// types, its package relationships and the one main part they lead to, whose
// content type decides the format. Opening reads only "[Content_Types].xml"
// and "_rels/.rels"; other relationships are read when asked for and not
// cached. Immutable; may be shared between tasks.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/PackagePart.hpp>
#include <SlideCore/PresentationFormat.hpp>

namespace SlideCore {

struct Relationship {
    CanonicalText id;
    /// Shortened for the standard OOXML and OPC types ("officeDocument",
    /// "slide", "core-properties"), the same for transitional and Strict;
    /// other types as written.
    CanonicalText type;
    CanonicalText target;               // as written
    std::optional<CanonicalText> path;  // the target part; absent when external or when it names no part
    /// An internal target that is only a fragment or a folder, as word
    /// processors write for a footnote bookmark: there is no part to follow.
    bool namesNoPart = false;

    /// True whenever there is no part to follow, so also for `namesNoPart`.
    bool isExternal() const { return !path.has_value(); }
    friend bool operator==(const Relationship&, const Relationship&) = default;
};

class OPCPackage {
public:
    using Relationships = std::map<CanonicalText, Relationship>;

    /// Opens the package. Throws SlideError: the archive's and the XML
    /// parser's errors unchanged; corruptedPackage for bad content types or
    /// not exactly one internal officeDocument relationship; missingPart for
    /// "[Content_Types].xml", "_rels/.rels" or the main part; invalidRelationship; unknownFormat when the main part is
    /// no presentation (templates and slide shows included). Or Platform::CancellationError.
    explicit OPCPackage(SharedBytes data, const PackageLimits& limits = {});
    explicit OPCPackage(std::span<const std::uint8_t> data, const PackageLimits& limits = {});
    /// The same over an archive already opened with these limits.
    OPCPackage(PackageArchive archive, const PackageLimits& limits);

    const PackageArchive& archive() const noexcept { return archive_; }
    /// Override entries: part path (percent-decoded, no leading "/") to content type.
    const std::map<CanonicalText, std::string>& contentTypes() const noexcept { return contentTypes_; }
    /// Default entries: lower-cased extension to content type.
    const std::map<CanonicalText, std::string>& defaults() const noexcept { return defaults_; }
    const std::string& mainPart() const noexcept { return mainPart_; }
    PresentationFormat format() const noexcept { return format_; }
    const PackageLimits& limits() const noexcept { return limits_; }

    /// The Override for the path, else the Default for its lower-cased extension.
    std::optional<std::string> type(std::string_view path) const;
    /// One row per archive entry in directory order, folders left out.
    std::vector<PackagePart> parts() const;
    /// The relationships of a part keyed by Id; "" is the package itself, whose
    /// relationships are required. Another part without relationships has none.
    /// An internal target need not be in the archive: whoever reads the part
    /// meets its absence, and a missing picture need not fail a whole slide.
    /// Each relationship part is parsed once; copies of the package share what was read.
    Relationships relationships(std::string_view source) const;

    /// A relationship type as the engine compares it: the last segment of a type
    /// under the OOXML (transitional or Strict) or OPC relationship bases, so
    /// both conformance classes read the same; any other type unchanged.
    static std::string shortType(std::string_view type);
    /// "_rels/.rels" for "", else the source's folder, "_rels", and its name + ".rels".
    static std::string relationshipPart(std::string_view source);
    /// The part path a target names, relative to the source part (or the package
    /// root for a leading "/"), percent-decoded; a fragment is dropped. Throws
    /// SlideError::invalidRelationship(source, ...) ("_rels/.rels" for the empty
    /// source) for a target with a scheme or query, bad encoding, one that
    /// climbs above the root, or names no part.
    static std::string resolve(std::string_view target, std::string_view source);
    /// Whether an internal target is only a fragment or ends at a folder
    /// ("#_ftn1", "./", "../media/"), so it names no part to resolve.
    static bool namesNoPart(std::string_view target);
    /// The part path percent-encoded for a relationship target or part name.
    static std::string uri(std::string_view path);

private:
    void readContentTypes();
    void findMainPart();

    PackageArchive archive_;
    std::map<CanonicalText, std::string> contentTypes_;
    std::map<CanonicalText, std::string> defaults_;
    std::string mainPart_;
    PresentationFormat format_ = PresentationFormat::pptx;
    PackageLimits limits_;

    // Relationship parts already read, by source part. The package never
    // changes, so what is read once holds for every copy.
    struct ReadRelationships {
        std::mutex mutex;
        std::map<std::string, Relationships, std::less<>> bySource;
    };
    std::shared_ptr<ReadRelationships> readRelationships_ = std::make_shared<ReadRelationships>();

    Relationships parseRelationships(std::string_view source) const;
};

/// pptx, pptm or odp. A compound file (a legacy presentation, or any Office
/// file protected by a password) fails with unsupportedContainer("OLE:
/// 旧PPTまたは暗号化Office"); bytes that are no ZIP, or a ZIP that is neither
/// ODP nor OPC, with unknownFormat; the archive's and OPCPackage's errors pass through.
PresentationFormat detectPresentationFormat(SharedBytes bytes, const PackageLimits& limits = {});
PresentationFormat detectPresentationFormat(std::span<const std::uint8_t> bytes, const PackageLimits& limits = {});

}  // namespace SlideCore
