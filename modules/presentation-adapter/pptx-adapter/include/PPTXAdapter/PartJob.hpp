#pragma once
// One XML part to scan, as the inventory, the repair pass and the link listing walk a deck:
// what the part is, its number as users see it, and the theme fonts that govern it.
#include <PresentationModel/PresentationLocation.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <cstdint>
#include <memory>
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
    // Font scheme of the governing theme (id: theme path + "#fonts"); null when it cannot be found.
    // Every job under one theme shares the one scheme its plan read.
    std::shared_ptr<const Themes::ThemeFontScheme> scheme;
    PartScope scope = PartScope::whole;

    // Schemes compare by value: two plans of one deck are equal.
    friend bool operator==(const PartJob& a, const PartJob& b) {
        const bool sameScheme = a.scheme && b.scheme ? *a.scheme == *b.scheme : a.scheme == b.scheme;
        return a.order == b.order && a.kind == b.kind && a.ordinal == b.ordinal && a.path == b.path && sameScheme &&
               a.scope == b.scope;
    }
};

}  // namespace PPTXAdapter
