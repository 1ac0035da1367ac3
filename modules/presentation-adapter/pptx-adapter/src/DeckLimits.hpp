#pragma once
// Counts that no format rule bounds: the slide list, the master lists and the relationships of
// one part. A classic ZIP package holds at most 65,535 entries, so no real list names more parts
// than that; a longer one comes from a damaged or hostile file, and is refused before any work
// grows with it.
#include <PresentationModel/PresentationThemeError.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace PPTXAdapter {

inline constexpr std::size_t mostListedParts = 65'535;

// What a list of these elements names, for the refusal: "slides" for "sldId".
inline std::string listedPartsNoun(std::string_view elementLocalName) {
    if (elementLocalName == "sldId") return "slides";
    if (elementLocalName == "sldMasterId") return "slide masters";
    if (elementLocalName == "notesMasterId") return "notes masters";
    if (elementLocalName == "handoutMasterId") return "handout masters";
    return std::string(elementLocalName) + " elements";
}

// Throws invalidPackage("<part> lists <count> <what>; Tavolin reads at most 65535") past the cap.
inline void requireListWithinLimit(std::size_t count, const std::string& part, std::string_view what) {
    if (count <= mostListedParts) return;
    throw PresentationModel::PresentationThemeError::invalidPackage(part + " lists " + std::to_string(count) + " " +
                                                                    std::string(what) + "; Tavolin reads at most " +
                                                                    std::to_string(mostListedParts));
}

}  // namespace PPTXAdapter
