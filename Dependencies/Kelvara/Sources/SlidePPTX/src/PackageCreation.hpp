#pragma once
// A complete new package for a presentation without a preserved source, built
// from fixed templates: one theme, master and layout, the slides, the
// presentation part, core properties and content types.
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Fills the output with the whole package. Call after installClones; the
/// slides' and builders' errors pass through.
void createPackage(WriterCore& writer);

}  // namespace SlidePPTX
