#pragma once
// One slide read on its own from a lazily read document, with the warnings
// made while reading it.
#include <utility>
#include <vector>

#include <SlideCore/Slide.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {

struct SlideReadResult {
    SlideReadResult(Slide slide_, std::vector<SlideWarning> warnings_)
        : slide(std::move(slide_)), warnings(std::move(warnings_)) {}

    Slide slide;
    std::vector<SlideWarning> warnings;

    /// The warnings as diagnostics of the read stage, in order.
    std::vector<SlideDiagnostic> diagnostics() const { return SlideCore::diagnostics(warnings, DiagnosticStage::read); }
};

}  // namespace SlideCore
