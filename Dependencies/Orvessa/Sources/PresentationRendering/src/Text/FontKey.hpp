#pragma once
// The keys of the text engine's per-call font tables: a name, "/", and the
// point size as its shortest round-trip decimal with a fractional part
// ("Aptos/18.0", "Carlito/10.5").
#include <string>
#include <string_view>

#include <Orvessa/PresentationModel/DecimalText.hpp>

namespace Orvessa::PresentationRendering {

using PresentationModel::decimalDescription;

inline std::string fontKey(std::string_view name, double size) {
    return std::string(name) + "/" + decimalDescription(size);
}

}  // namespace Orvessa::PresentationRendering
