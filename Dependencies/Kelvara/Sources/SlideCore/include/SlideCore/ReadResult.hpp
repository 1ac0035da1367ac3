#pragma once
// A presentation read by a codec, with what reading found out about it. The
// warnings, diagnostics and preservation summary are worked out from the
// presentation on each call.
#include <utility>
#include <vector>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/PreservationSummary.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {

struct ReadResult {
    explicit ReadResult(Presentation presentation_) : presentation(std::move(presentation_)) {}

    Presentation presentation;

    const std::vector<SlideWarning>& warnings() const noexcept { return presentation.readWarnings(); }
    PreservationSummary preservationSummary() const { return presentation.preservationSummary(); }
    /// The warnings as diagnostics of the read stage, in order.
    std::vector<SlideDiagnostic> diagnostics() const { return presentation.readDiagnostics(); }
};

}  // namespace SlideCore
