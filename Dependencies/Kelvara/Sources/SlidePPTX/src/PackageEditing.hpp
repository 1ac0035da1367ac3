#pragma once
// Writing a read presentation by patching its source package: the slide list,
// size and first slide number of the main part, changed and added slides,
// the core properties and the content types. Every other part stays as
// stored in the source archive.
#include <SlideCore/Preservation.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Patches the preserved package. Call after installClones. Throws
/// SlideError::unsafeEdit for a deleted slide something else still refers
/// to and for a slide added to a Strict package or without a layout, the
/// patching steps' errors and the package layer's.
void editPackage(WriterCore& writer, const SlideCore::Preservation& storage);

}  // namespace SlidePPTX
