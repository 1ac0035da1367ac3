#pragma once
// A PPTX or PPTM package opened for slides read one at a time. The summary and
// the slide list are read once when it is opened; each slide(at:) call makes
// its own reader, so calls share nothing mutable and each result carries only
// that slide's warnings (no presentation- or package-level ones).
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/PresentationSlideSource.hpp>
#include <SlidePPTX/PPTXReader.hpp>

namespace SlidePPTX {

class PPTXSlideSource final : public SlideCore::PresentationSlideSource {
public:
    PPTXSlideSource(const PPTXReader& reader, SlideCore::PresentationSummary summary,
                    std::vector<std::pair<std::string, std::string>> list);

    SlideCore::PresentationSummary summary() const override { return summary_; }
    std::vector<SlideCore::SlideDescriptor> slideDescriptors() const override;
    /// Throws SlideError::invalidModel("reader index範囲外") for a position
    /// outside the slide list, and the slide reader's errors.
    SlideCore::SlideReadResult slide(std::int64_t position) const override;
    SlideCore::SharedBytes asset(std::string_view path) const override;

private:
    SlideCore::SharedBytes data_;
    SlideCore::OPCPackage package_;
    SlideCore::ReadOptions options_;
    SlideCore::PresentationSummary summary_;
    std::vector<std::pair<std::string, std::string>> list_;  // (slide id, slide part path)
};

}  // namespace SlidePPTX
