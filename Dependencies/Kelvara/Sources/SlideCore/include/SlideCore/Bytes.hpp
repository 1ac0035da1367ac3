#pragma once
// Byte buffers of the engine. A package's bytes are shared, never deep-copied.
#include <cstdint>
#include <memory>
#include <vector>

namespace SlideCore {

using Bytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

}  // namespace SlideCore
