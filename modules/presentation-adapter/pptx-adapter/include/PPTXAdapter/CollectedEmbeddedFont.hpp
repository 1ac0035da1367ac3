#pragma once
// One entry of the presentation part's embedded font list, before its faces are looked up.
#include <PresentationModel/EmbeddedFont.hpp>

#include <map>
#include <string>

namespace PPTXAdapter {

struct CollectedEmbeddedFont {
    std::string typeface;
    std::map<PresentationModel::EmbeddedFont::Style, std::string> ids;  // style to relationship id

    friend bool operator==(const CollectedEmbeddedFont&, const CollectedEmbeddedFont&) = default;
};

}  // namespace PPTXAdapter
