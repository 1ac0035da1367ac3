#pragma once
// The one error of the geometry code: guide formulas, the preset definitions,
// path projection and text rectangles. Its description is the complete
// Japanese message, which callers copy unchanged into their notices.
#include <stdexcept>
#include <string>

namespace Orvessa::PresentationLayout {

class GeometryProjectionError : public std::runtime_error {
public:
    explicit GeometryProjectionError(const std::string& description) : std::runtime_error(description) {}

    std::string description() const { return what(); }
};

}  // namespace Orvessa::PresentationLayout
