#pragma once
// Writes the finished parts of a package as one plain ZIP archive in memory:
// single volume, 32-bit sizes, no data descriptors, no extra fields, no
// comment, every entry dated 1980-01-01 with its name flagged as UTF-8. Parts
// named in `unchanged` are copied byte for byte from the original archive
// (method, CRC and payload as stored there), so an edit of one slide leaves
// every other part bit-identical. What this writes, PackageArchive reads.
#include <map>
#include <optional>
#include <set>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/PackageArchive.hpp>

namespace SlideCore::ZIPWriter {

using Parts = std::map<CanonicalText, Bytes>;

/// Entries come out in code-point order of their names' composed forms. With
/// `compress`, new non-empty parts are deflated (even when that is longer),
/// empty ones stored; without it every new part is stored.
/// Throws SlideError: limitExceeded("ZIP32の項目数") above 65,534 parts,
/// limitExceeded("ZIP32のバイト数") for a size or offset beyond 32 bits,
/// invalidModel("不正なパーツ名") for a name PackageArchive would refuse or a
/// folder name, corruptedPackage for a deflate failure; or
/// Platform::CancellationError. Nothing partial is returned.
Bytes write(const Parts& parts, bool compress, const PackageArchive* original = nullptr,
            const std::set<CanonicalText>& unchanged = {});

}  // namespace SlideCore::ZIPWriter
