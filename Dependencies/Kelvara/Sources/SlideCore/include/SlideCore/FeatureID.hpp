#pragma once
// Identifier of a feature of a codec's capability ledger, such as "TXT-020":
// two or three upper-case letters, a hyphen and three digits. Warnings,
// diagnostics and capability rows name ledger features through it. Any text is
// accepted; the JSON form is the bare string.
#include <SlideCore/TextIdentifier.hpp>

namespace SlideCore {

using FeatureID = TextIdentifier<struct FeatureIDTag>;

}  // namespace SlideCore
