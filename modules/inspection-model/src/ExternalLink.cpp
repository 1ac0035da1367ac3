#include "PresentationModel/ExternalLink.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

std::string ExternalLink::id() const {
    return source.partPath.str() + "#" + relationshipID.str();
}

ExternalLink::Kind ExternalLink::kindOfType(std::string_view relationshipType) {
    static constexpr std::array<std::pair<std::string_view, Kind>, 7> suffixes{{
        {"/hyperlink", Kind::hyperlink},
        {"/image", Kind::image},
        {"/oleObject", Kind::oleObject},
        {"/package", Kind::package},
        {"/video", Kind::media},
        {"/audio", Kind::media},
        {"/media", Kind::media},
    }};
    for (const auto& [suffix, result] : suffixes) {
        if (relationshipType.ends_with(suffix)) return result;
    }
    return Kind::other;
}

template struct Coder<LinkSource>;
template struct Coder<ExternalLink>;
template struct Coder<LinkChange>;
template struct Coder<LinkEffect>;

}  // namespace PresentationModel

using namespace PresentationModel;
