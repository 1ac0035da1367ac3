#pragma once
// A codec for the registry's tests: it "reads" any bytes into an empty
// presentation whose title names the codec and the bytes, "writes" the codec's
// name and the presentation's title, and lets a test add behaviour around
// each call (a failure, a wait, a count).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <SlideCore/Codec.hpp>
#include <SlideCore/PresentationCodec.hpp>

#include "../ZipFixture.hpp"

namespace SlideCore::Testing {

class FakeCodec : public virtual PresentationCodec {
public:
    FakeCodec(PresentationFormat format, std::string name) : format_(format), name_(std::move(name)) {}

    /// Runs before every read and write; whatever it throws is the codec's failure.
    std::function<void(const std::string& input)> beforeCall;

    PresentationFormat format() const override { return format_; }

    ReadResult read(SharedBytes data, const ReadOptions&) const override {
        const std::string input = textOf(*data);
        if (beforeCall) beforeCall(input);
        return ReadResult(Presentation(Size::widescreen, {}, Metadata{.title = CanonicalText(name_ + ":" + input)}));
    }

    PresentationSummary inspect(SharedBytes data, const PackageLimits&) const override {
        return PresentationSummary{.format = format_, .slideCount = static_cast<std::int64_t>(data->size())};
    }

    WriteResult write(const Presentation& presentation, const WriteOptions&) const override {
        const std::string title = presentation.metadata.title ? presentation.metadata.title->str() : "";
        if (beforeCall) beforeCall(title);
        return WriteResult(std::make_shared<const Bytes>(bytesOf(name_ + ":" + title)), {});
    }

private:
    PresentationFormat format_;
    std::string name_;
};

inline Codec fakeCodec(PresentationFormat format, std::string name,
                       std::function<void(const std::string&)> beforeCall = nullptr) {
    auto codec = std::make_shared<FakeCodec>(format, std::move(name));
    codec->beforeCall = std::move(beforeCall);
    return Codec(std::move(codec));
}

inline SharedBytes sharedBytes(std::string_view text) {
    return std::make_shared<const Bytes>(bytesOf(text));
}

}  // namespace SlideCore::Testing
