#pragma once
// How a deck is built: its masters, each master's layouts and the slides using each layout, with
// the package paths that the master removal and merge step needs. Rebuilt on every call.
#include <OOXMLCore/RelationshipSet.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PresentationModel {
struct LayoutOutline;
struct MasterOutline;
}  // namespace PresentationModel

namespace PPTXAdapter {

struct SlideProjection {
    std::int64_t number = 0;  // position in the slide list, from 1
    std::string path;
    std::optional<std::string> layoutPath;  // from the slide's first internal layout relationship

    friend bool operator==(const SlideProjection&, const SlideProjection&) = default;
};

struct LayoutProjection {
    std::int64_t index = 0;  // across the whole deck, from 1, in order of discovery
    std::string path;
    std::optional<std::string> name;  // p:cSld name; none when absent or empty
    std::optional<std::string> type;  // p:sldLayout type; none when absent or empty
    std::vector<std::int64_t> slideNumbers;

    // The shown form: the path dropped.
    PresentationModel::LayoutOutline outline() const;

    friend bool operator==(const LayoutProjection&, const LayoutProjection&) = default;
};

struct MasterProjection {
    std::int64_t index = 0;  // from 1
    std::string path;
    OOXMLCore::RelationshipSet rels;
    std::string themePath;
    std::string themeName;
    std::optional<std::string> name;
    bool isPreserved = false;
    bool sharesTheme = false;
    std::vector<LayoutProjection> layouts;

    // The shown form: the paths and relationships dropped.
    PresentationModel::MasterOutline outline() const;

    friend bool operator==(const MasterProjection&, const MasterProjection&) = default;
};

struct MasterProjections {
    std::vector<MasterProjection> masters;
    std::vector<SlideProjection> slides;
};

}  // namespace PPTXAdapter
