#pragma once
// A presentation's links to things outside its package (relationships whose
// target mode is External), and the planned and made changes of their targets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>
#include <PresentationModel/PresentationLocation.hpp>

namespace PresentationModel {

struct LinkSource {
    /// Package path of the source part, no leading "/"; empty for the package itself.
    CanonicalText partPath;
    std::optional<PresentationPartKind> part;
    std::optional<std::int64_t> ordinal;

    friend bool operator==(const LinkSource&, const LinkSource&) = default;
};

struct ExternalLink {
    enum class Kind { hyperlink, image, oleObject, package, media, other };

    LinkSource source;
    CanonicalText relationshipID;
    CanonicalText target;
    Kind kind{};
    /// The relationship type; `kind` is derived from it.
    CanonicalText type;

    /// The link's identity across inspection, drafts, plan and preview:
    /// the source part path, "#", the relationship Id.
    std::string id() const;

    /// The kind of a relationship type, from its ending (exact, case-sensitive).
    static Kind kindOfType(std::string_view relationshipType);

    friend bool operator==(const ExternalLink&, const ExternalLink&) = default;
};

constexpr std::array<std::pair<ExternalLink::Kind, std::string_view>, 6> enumerationCases(ExternalLink::Kind) {
    return {{{ExternalLink::Kind::hyperlink, "hyperlink"},
             {ExternalLink::Kind::image, "image"},
             {ExternalLink::Kind::oleObject, "oleObject"},
             {ExternalLink::Kind::package, "package"},
             {ExternalLink::Kind::media, "media"},
             {ExternalLink::Kind::other, "other"}}};
}

struct LinkChange {
    CanonicalText sourcePartPath;
    CanonicalText relationshipID;
    CanonicalText newTarget;

    friend bool operator==(const LinkChange&, const LinkChange&) = default;
};

struct LinkEffect {
    /// The link as it stood before the change, with its old target.
    ExternalLink link;
    CanonicalText newTarget;

    friend bool operator==(const LinkEffect&, const LinkEffect&) = default;
};

constexpr auto recordFields(std::type_identity<LinkSource>) {
    return std::tuple{Field{"partPath", &LinkSource::partPath}, Field{"part", &LinkSource::part},
                      Field{"ordinal", &LinkSource::ordinal}};
}

constexpr auto recordFields(std::type_identity<ExternalLink>) {
    return std::tuple{Field{"source", &ExternalLink::source}, Field{"relationshipID", &ExternalLink::relationshipID},
                      Field{"target", &ExternalLink::target}, Field{"kind", &ExternalLink::kind},
                      Field{"type", &ExternalLink::type}};
}

constexpr auto recordFields(std::type_identity<LinkChange>) {
    return std::tuple{Field{"sourcePartPath", &LinkChange::sourcePartPath},
                      Field{"relationshipID", &LinkChange::relationshipID}, Field{"newTarget", &LinkChange::newTarget}};
}

constexpr auto recordFields(std::type_identity<LinkEffect>) {
    return std::tuple{Field{"link", &LinkEffect::link}, Field{"newTarget", &LinkEffect::newTarget}};
}

}  // namespace PresentationModel
