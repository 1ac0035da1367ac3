#include <SlidePPTX/ShapeIdentifiers.hpp>

#include <SlideCore/SlideError.hpp>

#include "UnsignedDecimal.hpp"

namespace SlidePPTX {

ShapeIdentifier shapeIdentifier(const std::optional<std::string>& written, std::size_t position,
                                std::set<std::string>& used) {
    if (written && unsignedDecimal32(*written) && used.insert(*written).second) return {.id = *written, .made = false};
    std::string id = "opaque-" + std::to_string(position) + "-" + std::to_string(used.size());
    if (!used.insert(id).second) throw SlideCore::SlideError::corruptedPackage("opaque IDの重複");
    return {.id = std::move(id), .made = true};
}

}  // namespace SlidePPTX
