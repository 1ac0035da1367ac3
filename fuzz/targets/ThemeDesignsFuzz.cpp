// "Theme Designs.json": the studio's saved designs; what decodes must encode and decode the same.
#include <Platform/JSON.hpp>
#include <Themes/ThemeDesignsFile.hpp>

#include <cstdlib>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Themes::ThemeDesignsFile;
    std::vector<Themes::ThemeDesign> designs;
    try {
        designs = ThemeDesignsFile::decode(Fuzz::text(data, size));
    } catch (const Platform::JSON::DecodingError&) {
        return 0;
    }
    if (ThemeDesignsFile::decode(ThemeDesignsFile::encode(designs)) != designs) std::abort();
    return 0;
}
