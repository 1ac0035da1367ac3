#pragma once
// What makes a deck heavy (its entries grouped by kind, the largest first) and the fonts it
// carries embedded.
#include <PPTXAdapter/CollectedEmbeddedFont.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace PresentationModel {
struct PackageWeight;
struct EmbeddedFont;
}  // namespace PresentationModel

namespace PPTXAdapter {

class PresentationDocument;

// The package's entries by category, with the largestCount largest entries.
PresentationModel::PackageWeight weight(const PresentationDocument& document, int largestCount);
// The presentation part's embedded font list with the size of each face.
std::vector<PresentationModel::EmbeddedFont> embeddedFonts(const PresentationDocument& document);
// The entries of an embedded font list as written. Throws malformedXML naming part.
std::vector<CollectedEmbeddedFont> collectEmbeddedFonts(std::span<const std::uint8_t> xml, const std::string& part);

}  // namespace PPTXAdapter
