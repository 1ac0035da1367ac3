#pragma once
// The fonts installed on this machine, as fontconfig lists them. Each
// catalogue is built once per run on first use (concurrent first readers wait
// for the one builder) and never refreshed.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <Themes/FontName.hpp>

namespace Tavolin {

/// Family names in Finder-like order, without names that start with ".".
const std::vector<std::string>& installedFontFamilies();

/// Every name an installed font answers to: each family, full and PostScript
/// name in every language fontconfig reports. Membership is exact and
/// case-sensitive, with canonically equivalent texts equal.
const std::unordered_set<Themes::FontName>& installedFontNames();

/// What a typeface field says of a typed name that no installed font answers
/// to: "Not installed on this computer"; nothing for an empty or installed name.
std::optional<std::string> installationWarning(const std::string& typeface);

}  // namespace Tavolin
