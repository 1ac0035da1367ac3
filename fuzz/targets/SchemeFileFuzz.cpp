// Office's theme font and theme color files; what reads must write and read back the same.
#include <PresentationModel/PresentationThemeError.hpp>
#include <Themes/SchemeFileCodec.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeID.hpp>

#include <cstdlib>

#include "FuzzInput.hpp"

namespace {

using PresentationModel::PresentationThemeError;
namespace Codec = Themes::SchemeFileCodec;

void readFonts(std::span<const std::uint8_t> bytes) {
    const auto fonts = Codec::parseFontScheme(bytes, "Fuzz.xml");
    const auto written = Codec::serializeFontScheme(fonts.name, fonts.major, fonts.minor);
    const auto again = Codec::parseFontScheme(written, "Fuzz.xml");
    if (again.name != fonts.name || again.major != fonts.major || again.minor != fonts.minor) std::abort();
}

void readColors(std::span<const std::uint8_t> bytes) {
    const auto colors = Codec::parseColorScheme(bytes, "Fuzz.xml");
    const auto scheme = Themes::ThemeColorScheme::make(Themes::ThemeID("fuzz"), colors.name, colors.colors);
    if (!scheme) return;
    const auto again = Codec::parseColorScheme(Codec::serializeColorScheme(*scheme), "Fuzz.xml");
    if (again.name != colors.name || again.colors != colors.colors) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto reader : {readFonts, readColors}) {
        try {
            reader(Fuzz::bytes(data, size));
        } catch (const PresentationThemeError&) {
        }
    }
    return 0;
}
