#pragma once
// Copies one slide of a presentation, with every package part it needs, into
// another presentation (an import) or into the same one (a duplicate). The
// source is written and read back, the parts reached from the slide are
// copied under new names ("kvclone-" + the new slide's id + "-" + a number) or
// shared where the destination already has them, identities that must stay
// unique are renewed, and the result is recorded as a SlideClone beside the
// new slide. Nothing reaches a file here: the writer installs the record's
// parts on every later write.
#include <cstdint>
#include <optional>
#include <string_view>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/SlideImportOptions.hpp>

namespace SlidePPTX::PPTXCloner {

/// Inserts the copy of `source`'s slide `id` into `destination` at `index`
/// (the end when absent) and returns its new id, an upper-case UUID text.
/// `duplicate` is true when `source` is a copy of `destination`; `format` is
/// the calling codec's. The destination is changed only on success, after a
/// trial write of the result. Throws SlideError (invalidModel, slideNotFound,
/// unsafeEdit, corruptedPackage, and the errors of the writer, the reader and
/// the package layer) or Platform::CancellationError.
SlideCore::CanonicalText importSlide(std::string_view id, const SlideCore::Presentation& source,
                                     SlideCore::Presentation& destination, std::optional<std::int64_t> index,
                                     const SlideCore::SlideImportOptions& options, bool duplicate,
                                     SlideCore::PresentationFormat format);

}  // namespace SlidePPTX::PPTXCloner
