#pragma once
// One XML part to scan, as the inventory, the repair pass and the link listing walk a deck:
// what the part is, its number as users see it, and the theme fonts that govern it.
#include <PresentationModel/PresentationLocation.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace PPTXAdapter {

// How much of a part the run property collector reads: the whole part, or (in a theme part)
// only the text defaults inside its object defaults.
enum class PartScope { whole, objectDefaults };

struct PartJob {
    std::int64_t order = 0;  // position in the job list, from 0; results are merged by it
    PresentationModel::PresentationPartKind kind{};
    std::int64_t ordinal = 0;  // from 1 within the kind; a notes slide takes its slide's number
    std::string path;
    // Font scheme of the governing theme (id: theme path + "#fonts"); none when it cannot be found.
    std::optional<Themes::ThemeFontScheme> scheme;
    PartScope scope = PartScope::whole;

    friend bool operator==(const PartJob&, const PartJob&) = default;
};

}  // namespace PPTXAdapter
