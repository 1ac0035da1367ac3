#pragma once
// The identifier each member of a part's shape tree is read under. The reader
// names elements with it, and whatever finds an element's own XML again (the
// inheritance resolver) must name the XML the same way, or a shape with a
// repeated id loses its XML.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace SlidePPTX {

struct ShapeIdentifier {
    std::string id;
    /// True when the written cNvPr id was missing, malformed or repeated.
    bool made = false;
};

/// The non-visual properties element of a PresentationML shape-tree member
/// ("nvSpPr" for "sp"), whose cNvPr holds its written id; empty for members
/// of other kinds, which are always given a made identifier.
std::string_view nonVisualContainer(std::string_view tag);

/// The cNvPr id as written, else an identifier made from `position` (the
/// member's index among its siblings, tree properties not counted) and the
/// number of identifiers in `used`. Members are identified in document order,
/// depth first (a group before its members), with one `used` set per part;
/// the result is added to it. Presentation programs write repeated ids
/// themselves (every shape of a saved diagram drawing has id 0; slides copied
/// between decks keep theirs), so a repeated id is no error.
/// Throws SlideError::corruptedPackage when the made identifier is taken too.
ShapeIdentifier shapeIdentifier(const std::optional<std::string>& written, std::size_t position,
                                std::set<std::string>& used);

}  // namespace SlidePPTX
