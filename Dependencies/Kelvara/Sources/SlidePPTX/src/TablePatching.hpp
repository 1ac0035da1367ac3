#pragma once
// Patching an edited table into the a:tbl it was read from, cell by cell, so
// that what the model does not hold (cell extensions, 3-D settings, diagonal
// lines, unknown attributes) stays in place.
#include <string>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/Table.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Patches `node` (an a:tbl) in place; false, with nothing changed, when the
/// grid's shape differs and the table has to be rebuilt. Throws
/// SlideError::unsafeEdit when the rows and cells do not match the original
/// or a change would drop content.
bool patchTable(WriterCore& writer, const SlideCore::Table& table, const SlideCore::Table& original,
                SlideCore::MarkupNode& node, const std::string& path, SlideCore::MarkupNode& rels, bool strict);

}  // namespace SlidePPTX
