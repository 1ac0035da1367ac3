#pragma once
// The model's metadata written into a read package's core-properties part,
// or into a new one when the package has none.
#include <SlideCore/Preservation.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Writes each field the model holds into its element of the core
/// properties, removing the elements of fields it does not hold; every other
/// element stays as stored.
void patchMetadata(WriterCore& writer, const SlideCore::Preservation& storage);

}  // namespace SlidePPTX
