#pragma once
// Undoing the filters of a PNG's rows of 8-bit samples, in place. Each byte is rebuilt from
// the bytes to its left, above and above-left, all already undone; so a row needs of the row
// above only the bytes up to its own column, and can follow it a stretch behind. A large
// picture's rows are undone that way on several threads at once: a photograph over a whole
// slide, its rows nearly all Paeth-filtered, otherwise spends most of its decode undoing them
// one after another, byte by byte.
#include <cstddef>
#include <cstdint>
#include <span>

#include <Platform/Tasks.hpp>

namespace Orvessa::PresentationRendering {

/// Undoes the filter `row` names in its first byte over the bytes after it, given the row
/// above already undone (zeros above the first row); `bpp` is the bytes a pixel takes. False
/// for a filter PNG does not define, the row then partly undone.
bool undoRowFilter(std::span<std::uint8_t> row, const std::uint8_t* above, std::size_t bpp);

/// Undoes the filters of the rows lying end to end in `data`, each `storedRow` bytes: its
/// filter byte, then its pixels. A large picture's rows go on the pool's workers beside this
/// thread, which does them all when no worker comes. False for a filter PNG does not define,
/// the data then partly undone.
bool undoRowFilters(std::span<std::uint8_t> data, std::size_t storedRow, std::size_t bpp,
                    Platform::ThreadPool& pool = Platform::ThreadPool::shared());

}  // namespace Orvessa::PresentationRendering
