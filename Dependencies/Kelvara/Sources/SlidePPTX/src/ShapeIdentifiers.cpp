#include <SlidePPTX/ShapeIdentifiers.hpp>

#include <array>
#include <utility>

#include <SlideCore/SlideError.hpp>

#include "UnsignedDecimal.hpp"

namespace SlidePPTX {

std::string_view nonVisualContainer(std::string_view tag) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> containers{{
        {"sp", "nvSpPr"},
        {"cxnSp", "nvCxnSpPr"},
        {"pic", "nvPicPr"},
        {"graphicFrame", "nvGraphicFramePr"},
        {"grpSp", "nvGrpSpPr"},
    }};
    for (const auto& [member, container] : containers) {
        if (member == tag) return container;
    }
    return {};
}

ShapeIdentifier shapeIdentifier(const std::optional<std::string>& written, std::size_t position,
                                std::set<std::string>& used) {
    if (written && unsignedDecimal32(*written) && used.insert(*written).second) return {.id = *written, .made = false};
    std::string id = "opaque-" + std::to_string(position) + "-" + std::to_string(used.size());
    if (!used.insert(id).second) throw SlideCore::SlideError::corruptedPackage("opaque IDの重複");
    return {.id = std::move(id), .made = true};
}

}  // namespace SlidePPTX
