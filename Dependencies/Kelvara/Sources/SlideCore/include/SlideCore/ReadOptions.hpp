#pragma once
// What a codec is asked to read with. No defaults of its own: callers say both.
#include <SlideCore/PackageLimits.hpp>

namespace SlideCore {

struct ReadOptions {
    ReadOptions(PackageLimits limits_, bool includeNotes_) : limits(limits_), includeNotes(includeNotes_) {}

    PackageLimits limits;
    /// Off: the codec skips speaker notes, records a notesOmitted warning and
    /// leaves the notes untouched in the preserved package.
    bool includeNotes;
};

}  // namespace SlideCore
