#pragma once
// The reader of one PPTX or PPTM package: the entry points that orchestrate a
// read (the whole presentation, its header and properties, one slide, one
// master or layout) over the core that one read shares. A fresh reader is
// made for every read, inspection, lazily read slide and master or layout
// reading.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/Metadata.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/Size.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/SlideLayoutPart.hpp>
#include <SlideCore/SlideMasterPart.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlidePPTX/ReadSession.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

struct PPTXReader : ReaderCore {
    /// Opens the package under the options' limits. Throws the package
    /// layer's SlideError values.
    static PPTXReader open(SlideCore::SharedBytes data, const SlideCore::ReadOptions& options);

    /// A reader with a session of its own over the opened package.
    PPTXReader(SlideCore::SharedBytes data, SlideCore::OPCPackage package, SlideCore::ReadOptions options);
    /// A reader over a session others may share; parts are parsed under the
    /// session's limits.
    PPTXReader(std::shared_ptr<const ReadSession> session, SlideCore::ReadOptions options);

    // Each group of entry points below is defined in the source file named
    // after it. What they read within a part (colours, fills, text, tables,
    // shape trees and the rest) is read by free functions over the core, each
    // concept in the source file and private header named for it. There
    // `part` is the path of the part being read, for messages and warnings,
    // and an absent node gives an absent or empty result.

    // ---- The presentation part, core properties and the whole read (PresentationReading.cpp) ----

    struct Header {
        Node root;             // p:presentation
        SlideCore::Size size;  // points
        /// (slide id as written, slide part path), in presentation order.
        std::vector<std::pair<std::string, std::string>> slides;
        Relationships relationships;  // of the presentation part
    };
    /// Throws corruptedPackage for a bad root, slide size or slide list.
    Header header() const;
    /// Throws corruptedPackage for a core-properties part of the wrong kind.
    SlideCore::Metadata metadata() const;
    /// The whole presentation with its notes (as the options say), themes,
    /// warnings and preserved source. Checks for cancellation before each slide
    /// and package part. With `onlySlide`, the slide at that position is read
    /// and every other slide keeps only its identifier: a
    /// presentation for showing that one slide, never for saving.
    SlideCore::ReadResult read(std::optional<std::size_t> onlySlide = std::nullopt) const;
    /// read() over the header this reader's header() gave, for a caller that has it already:
    /// a deck of hundreds of slides takes a millisecond to build it.
    SlideCore::ReadResult read(const Header& head, std::optional<std::size_t> onlySlide) const;
    /// The warnings read() gives, in its order and with its counts, without
    /// building the presentation: the slides are read side by side on the
    /// pool, on all of its threads but one, and dropped once read. Fails where
    /// read() fails, under the same limits summed over every part read; of
    /// several faults, it may report another one first. Checks for
    /// cancellation as read() does.
    std::vector<SlideCore::SlideWarning> readWarnings() const;

    // ---- Master and layout parts (SourcePartReading.cpp) ----

    /// Throws corruptedPackage("不正なlayout: " + path) for a part that is no
    /// layout with a shape tree, and the errors of the readers it calls.
    SlideCore::SlideLayoutPart layout(std::string_view path) const;
    /// Throws corruptedPackage("不正なmaster: " + path) likewise, and
    /// invalidRelationship for a layout list entry that leads to no layout.
    SlideCore::SlideMasterPart master(std::string_view path) const;

    // ---- Slide parts (SlidePartReading.cpp) ----

    /// One slide part with its notes (as the options say). Throws
    /// corruptedPackage for a part that is no slide with a shape tree or a
    /// notes part that is no notes, and the errors of the readers it calls.
    SlideCore::Slide readSlide(const std::string& id, std::string_view path) const;
};

}  // namespace SlidePPTX
