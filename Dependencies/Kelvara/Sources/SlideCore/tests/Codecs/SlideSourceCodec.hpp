#pragma once
// A slide-reading codec for the lazy reader's tests: it "opens" any bytes as
// a source whose slide list is the bytes' text split at commas (each item a
// slide id; in a package, the text of its part "ids.txt"), reads a slide as an empty slide with that id, and counts the
// slides read.
#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SlideCore/Codec.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/PresentationCodec.hpp>
#include <SlideCore/SlideError.hpp>

#include "FakeCodec.hpp"

namespace SlideCore::Testing {

class CommaSlideSource final : public PresentationSlideSource {
public:
    CommaSlideSource(std::vector<CanonicalText> ids, std::shared_ptr<std::atomic<int>> reads)
        : ids_(std::move(ids)), reads_(std::move(reads)) {}

    PresentationSummary summary() const override {
        return PresentationSummary{.format = PresentationFormat::pptx,
                                   .slideCount = static_cast<std::int64_t>(ids_.size())};
    }
    std::vector<SlideDescriptor> slideDescriptors() const override {
        std::vector<SlideDescriptor> descriptors;
        for (std::size_t index = 0; index < ids_.size(); ++index) {
            descriptors.push_back({ids_[index], "", static_cast<std::int64_t>(index) + 1});
        }
        return descriptors;
    }
    SlideReadResult slide(std::int64_t position) const override {
        if (position < 0 || position >= static_cast<std::int64_t>(ids_.size())) {
            throw SlideError::invalidModel("reader index範囲外");
        }
        ++*reads_;
        Slide slide;
        slide.id = ids_[static_cast<std::size_t>(position)];
        return SlideReadResult(slide, {});
    }
    SharedBytes asset(std::string_view path) const override {
        return sharedBytes(std::string("asset:") + std::string(path));
    }

private:
    std::vector<CanonicalText> ids_;
    std::shared_ptr<std::atomic<int>> reads_;
};

class CommaSlideCodec final : public FakeCodec, public SlideReadingCodec {
public:
    explicit CommaSlideCodec(PresentationFormat format) : FakeCodec(format, "slides") {}

    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);

    std::shared_ptr<const PresentationSlideSource> openSlides(SharedBytes data, const ReadOptions&) const override {
        std::vector<CanonicalText> ids;
        const bool package = data->size() > 2 && (*data)[0] == 'P' && (*data)[1] == 'K';
        std::stringstream text(package ? textOf(PackageArchive(data).read("ids.txt")) : textOf(*data));
        for (std::string id; std::getline(text, id, ',');) ids.emplace_back(id);
        return std::make_shared<const CommaSlideSource>(std::move(ids), reads);
    }
};

}  // namespace SlideCore::Testing
