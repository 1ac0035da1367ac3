#include "BoxInsets.hpp"

#include "AttributeValues.hpp"

namespace SlidePPTX {

namespace {

constexpr double defaultVerticalInset = 45720;
constexpr double defaultHorizontalInset = 91440;

double side(const SlideCore::MarkupNode& element, std::string_view key, double defaultEMU) {
    return number(element.attr(key)).value_or(defaultEMU) / emuPerPoint;
}

}  // namespace

std::optional<SlideCore::Insets> boxInsets(const SlideCore::MarkupNode& element, const InsetKeys& keys) {
    const bool written =
        element.attr(keys.top) || element.attr(keys.left) || element.attr(keys.bottom) || element.attr(keys.right);
    if (!written) return std::nullopt;
    return SlideCore::Insets{
        .top = side(element, keys.top, defaultVerticalInset),
        .left = side(element, keys.left, defaultHorizontalInset),
        .bottom = side(element, keys.bottom, defaultVerticalInset),
        .right = side(element, keys.right, defaultHorizontalInset),
    };
}

}  // namespace SlidePPTX
