#pragma once
// What one part's text properties carry: every font, language and direct colour, in the order
// the run property collector met them.
#include <PresentationModel/PresentationInventory.hpp>

#include <vector>

namespace PPTXAdapter {

struct PartInventory {
    std::vector<PresentationModel::FontOccurrence> fonts;
    std::vector<PresentationModel::LanguageOccurrence> languages;
    std::vector<PresentationModel::ColorOccurrence> colors;

    friend bool operator==(const PartInventory&, const PartInventory&) = default;
};

}  // namespace PPTXAdapter
