// The user setting "typographyPresets": the saved bulk typography mappings, read the way
// the app's sheet reads them. Whatever the stored text, reading never fails, and what was
// read (readable mappings and the members kept as they were) is written and read back the same.
#include <Tavolin/repair/TypographyPresets.hpp>

#include <cstdlib>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto presets = Tavolin::TypographyPresets::decode(Fuzz::text(data, size));
    if (presets.unreadableValue) return 0;
    const auto written = presets.encode();
    if (!written) return 0;
    if (Tavolin::TypographyPresets::decode(*written) != presets) std::abort();
    return 0;
}
