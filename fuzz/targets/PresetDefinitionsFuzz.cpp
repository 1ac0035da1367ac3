// The preset shape definitions resource: decoded from text, and every accepted
// preset turned into geometry and evaluated at one size.
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Orvessa::PresentationLayout;
    const DrawingPresetDefinitions definitions = DrawingPresetDefinitions::decode(Fuzz::text(data, size));
    if (definitions.failure()) return 0;
    for (const auto& entry : definitions.shapes()) {
        const DrawingPresetDefinitions::Definition& definition = entry.second;
        try {
            (void)definition.geometry();
            (void)definition.hasShadedPaths();
            (void)definition.values({.width = 1000, .height = 500}, {});
        } catch (const GeometryProjectionError&) {
        }
    }
    return 0;
}
