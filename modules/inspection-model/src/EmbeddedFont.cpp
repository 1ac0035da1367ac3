#include "PresentationModel/EmbeddedFont.hpp"

#include <algorithm>

#include "CodingSupport.hpp"

namespace PresentationModel {

std::int64_t EmbeddedFont::totalBytes() const {
    std::int64_t total = 0;
    for (const Face& face : faces) total += face.bytes;
    return total;
}

bool EmbeddedFont::hasMissingData() const {
    return std::any_of(faces.begin(), faces.end(), [](const Face& face) { return !face.partPath; });
}

template struct Coder<EmbeddedFont::Face>;
template struct Coder<EmbeddedFont>;

}  // namespace PresentationModel

using namespace PresentationModel;
