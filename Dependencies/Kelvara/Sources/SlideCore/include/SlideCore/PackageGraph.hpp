#pragma once
// The reference inventory of a preserved source package: its parts, where the
// model's slides and elements came from, every reference found (each saying
// whether the engine understands it), the places that could not be matched
// with the model and the parts nobody looked into. Plain records with
// structural equality and JSON forms; the codecs build them.
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PackagePart.hpp>

namespace SlideCore {

/// Where a reference sits.
struct ReferenceLocation {
    CanonicalText part{};                      // for a relationship: the relationships part
    CanonicalText path{};                      // element steps from the root: {namespace}name[position]
    std::optional<CanonicalText> attribute{};  // for a relationship: "Target"
    std::optional<CanonicalText> slideID{};
    std::optional<CanonicalText> elementID{};

    friend bool operator==(const ReferenceLocation&, const ReferenceLocation&) = default;
};

struct PackageReference {
    enum class Kind { relationship, relationshipAttribute, timing, connector, unknown };
    enum class Knowledge { known, unknown };

    Kind kind = Kind::relationship;
    Knowledge knowledge = Knowledge::known;
    CanonicalText sourcePart{};  // the part owning the reference
    ReferenceLocation location{};
    CanonicalText value{};  // the referencing text as found
    std::optional<CanonicalText> relationshipType{};
    std::optional<CanonicalText> targetPart{};
    std::optional<CanonicalText> targetElementID{};
    bool isExternal = false;

    /// `sourcePart` defaults to the location's part.
    static PackageReference make(Kind kind, Knowledge knowledge, ReferenceLocation location, CanonicalText value,
                                 std::optional<CanonicalText> sourcePart = std::nullopt,
                                 std::optional<CanonicalText> relationshipType = std::nullopt,
                                 std::optional<CanonicalText> targetPart = std::nullopt,
                                 std::optional<CanonicalText> targetElementID = std::nullopt, bool isExternal = false);

    friend bool operator==(const PackageReference&, const PackageReference&) = default;
};

constexpr std::array<std::pair<PackageReference::Kind, std::string_view>, 5> enumerationCases(PackageReference::Kind) {
    using Kind = PackageReference::Kind;
    return {{
        {Kind::relationship, "relationship"},
        {Kind::relationshipAttribute, "relationshipAttribute"},
        {Kind::timing, "timing"},
        {Kind::connector, "connector"},
        {Kind::unknown, "unknown"},
    }};
}

constexpr std::array<std::pair<PackageReference::Knowledge, std::string_view>, 2> enumerationCases(
    PackageReference::Knowledge) {
    using Knowledge = PackageReference::Knowledge;
    return {{
        {Knowledge::known, "known"},
        {Knowledge::unknown, "unknown"},
    }};
}

/// Where a model slide (no element id) or element came from.
struct SourceIdentity {
    CanonicalText slideID{};
    std::optional<CanonicalText> elementID{};
    CanonicalText part{};
    std::optional<CanonicalText> sourceID{};  // the identifier the markup gives it

    friend bool operator==(const SourceIdentity&, const SourceIdentity&) = default;
};

struct PackageGraph {
    std::vector<PackagePart> parts{};
    std::vector<SourceIdentity> identities{};
    std::vector<PackageReference> references{};
    std::vector<ReferenceLocation> unresolvedScopes{};
    std::vector<CanonicalText> uninspectedParts{};  // not parsed for references

    friend bool operator==(const PackageGraph&, const PackageGraph&) = default;
};

JSONValue encodeJSON(const ReferenceLocation& location);
JSONValue encodeJSON(const PackageReference& reference);
JSONValue encodeJSON(const SourceIdentity& identity);
JSONValue encodeJSON(const PackageGraph& graph);

template <>
ReferenceLocation decodeJSON<ReferenceLocation>(const JSONValue& json);
/// "sourcePart" is required.
template <>
PackageReference decodeJSON<PackageReference>(const JSONValue& json);
template <>
SourceIdentity decodeJSON<SourceIdentity>(const JSONValue& json);
/// All five lists are required.
template <>
PackageGraph decodeJSON<PackageGraph>(const JSONValue& json);

}  // namespace SlideCore
