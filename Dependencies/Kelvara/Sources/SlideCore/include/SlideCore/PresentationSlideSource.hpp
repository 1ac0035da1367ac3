#pragma once
// A document opened by a slide-reading codec: its summary and slide list are
// known up front, each slide is read only when asked for. Safe to use from
// several threads at once; every operation fails with SlideError or
// Platform::CancellationError.
#include <cstdint>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/PresentationSummary.hpp>
#include <SlideCore/SlideDescriptor.hpp>
#include <SlideCore/SlideReadResult.hpp>

namespace SlideCore {

class PresentationSlideSource {
public:
    virtual ~PresentationSlideSource() = default;

    virtual PresentationSummary summary() const = 0;
    /// One descriptor per slide, in presentation order.
    virtual std::vector<SlideDescriptor> slideDescriptors() const = 0;
    /// Reads the slide whose descriptor stands at this 0-based position of
    /// slideDescriptors().
    virtual SlideReadResult slide(std::int64_t position) const = 0;
    /// The bytes of a package part (pictures, media).
    virtual SharedBytes asset(std::string_view path) const = 0;
};

}  // namespace SlideCore
