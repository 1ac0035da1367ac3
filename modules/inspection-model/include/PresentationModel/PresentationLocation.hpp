#pragma once
// Where something stands in a presentation package: the kind of part, which one
// of that kind (counted from 1), and for a place inside text its paragraph, run
// and list level.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

enum class PresentationPartKind {
    slide,
    slideLayout,
    slideMaster,
    notesSlide,
    notesMaster,
    handoutMaster,
    presentation,
    diagram,
    chart,
    theme,
};

constexpr std::array<std::pair<PresentationPartKind, std::string_view>, 10> enumerationCases(PresentationPartKind) {
    return {{{PresentationPartKind::slide, "slide"},
             {PresentationPartKind::slideLayout, "slideLayout"},
             {PresentationPartKind::slideMaster, "slideMaster"},
             {PresentationPartKind::notesSlide, "notesSlide"},
             {PresentationPartKind::notesMaster, "notesMaster"},
             {PresentationPartKind::handoutMaster, "handoutMaster"},
             {PresentationPartKind::presentation, "presentation"},
             {PresentationPartKind::diagram, "diagram"},
             {PresentationPartKind::chart, "chart"},
             {PresentationPartKind::theme, "theme"}}};
}

struct PresentationLocation {
    PresentationPartKind part{};
    /// Number of the part within its kind, from 1; for notes, the slide's number.
    std::int64_t ordinal = 0;
    /// The part's non-empty `cSld` name; absent otherwise (never the empty text).
    std::optional<CanonicalText> partName;
    std::optional<std::int64_t> paragraphIndex;
    std::optional<std::int64_t> runIndex;
    std::optional<std::int64_t> listLevel;

    /// A location standing for a whole part: only kind and ordinal.
    static PresentationLocation wholePart(PresentationPartKind part, std::int64_t ordinal) {
        return {part, ordinal, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    }

    friend bool operator==(const PresentationLocation&, const PresentationLocation&) = default;
    friend std::weak_ordering operator<=>(const PresentationLocation&, const PresentationLocation&) = default;
};

constexpr auto recordFields(std::type_identity<PresentationLocation>) {
    return std::tuple{Field{"part", &PresentationLocation::part},
                      Field{"ordinal", &PresentationLocation::ordinal},
                      Field{"partName", &PresentationLocation::partName},
                      Field{"paragraphIndex", &PresentationLocation::paragraphIndex},
                      Field{"runIndex", &PresentationLocation::runIndex},
                      Field{"listLevel", &PresentationLocation::listLevel}};
}

}  // namespace PresentationModel
