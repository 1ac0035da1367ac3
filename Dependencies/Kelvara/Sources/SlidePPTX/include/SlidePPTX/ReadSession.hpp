#pragma once
// One read of a PPTX or PPTM package, shared by every reader that works for
// the same result: the typed read of a slide, the inheritance step that
// completes it and the read of the whole file's notices beside them. The
// package is opened once, and a part that the slides have in common (the
// presentation part, masters, layouts, themes, core properties) is inflated
// and parsed once, whichever reader asks first. Parts of one slide (the slide,
// its notes, its charts and pictures) are kept only when the reader asks for
// it, as the read of a slide being shown does, so a whole read does not hold
// every slide's tree at once.
//
// Immutable to its users; safe to share between threads.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/PackageLimits.hpp>

namespace SlidePPTX {

class ReadSession {
public:
    /// Opens the package under the limits. Throws the package layer's
    /// SlideError values or Platform::CancellationError.
    static std::shared_ptr<const ReadSession> open(SlideCore::SharedBytes data, const SlideCore::PackageLimits& limits);
    /// The same over an archive already opened, which reads its parts in place
    /// from its file; the session then holds no bytes of the whole file.
    static std::shared_ptr<const ReadSession> open(SlideCore::PackageArchive archive,
                                                   const SlideCore::PackageLimits& limits);
    /// A session over a package already opened from `data`; parts are parsed
    /// under `limits`.
    ReadSession(SlideCore::SharedBytes data, SlideCore::OPCPackage package, const SlideCore::PackageLimits& limits);

    /// The whole file's bytes when the session was opened from them; none when
    /// its archive reads the file in place.
    const SlideCore::SharedBytes& data() const noexcept { return data_; }
    const SlideCore::OPCPackage& package() const noexcept { return package_; }
    const SlideCore::PackageLimits& limits() const noexcept { return limits_; }

    /// Which parts the session keeps once inflated and parsed.
    enum class Keeping { sharedParts, everyPart };

    /// The part as inflated from the archive. Throws missingPart, the
    /// archive's errors and Platform::CancellationError.
    SlideCore::SharedBytes bytes(std::string_view path) const;
    /// The part parsed as XML under the limits. Throws what `bytes` throws and
    /// the XML parser's errors. The tree is shared: nobody may change it.
    /// With `everyPart` a part of one slide is kept too, for the next reader.
    SlideCore::MarkupNode::Pointer tree(std::string_view path, Keeping keeping = Keeping::sharedParts) const;
    /// How many times a part was handed to the XML parser by this session.
    std::size_t parseCount() const;

private:
    /// Whether a part is one the slides have in common, by its content type.
    bool isShared(std::string_view path) const;

    // What one shared part has become so far; filled once, on first demand.
    struct Part {
        std::once_flag inflated;
        std::once_flag parsed;
        SlideCore::SharedBytes bytes;
        SlideCore::MarkupNode::Pointer tree;
    };
    /// The record of a part that is kept, made on first demand; none for a
    /// part that is not.
    std::shared_ptr<Part> keptPart(std::string_view path, Keeping keeping) const;
    SlideCore::MarkupNode::Pointer parse(const SlideCore::Bytes& bytes, std::string_view path) const;

    SlideCore::SharedBytes data_;
    SlideCore::OPCPackage package_;
    SlideCore::PackageLimits limits_;
    mutable std::mutex mutex_;
    mutable std::map<SlideCore::CanonicalText, std::shared_ptr<Part>> parts_;
    mutable std::size_t parses_ = 0;
};

}  // namespace SlidePPTX
