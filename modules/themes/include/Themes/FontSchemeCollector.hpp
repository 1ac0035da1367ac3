#pragma once
// Picks the two font sets out of the element events inside an a:fontScheme
// element, in a standalone scheme file or in a presentation's theme part.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/XML.hpp>

#include <Themes/ThemeFontRole.hpp>
#include <Themes/ThemeFontSet.hpp>

namespace Themes {

class FontSchemeCollector {
public:
    /// `name` is the scheme element's name attribute (empty when absent).
    explicit FontSchemeCollector(std::string schemeName) : name(std::move(schemeName)) {}

    /// An element starting inside the scheme element. `local` is its name
    /// without prefix, `relativeDepth` 1 for a child of the scheme element.
    void enter(std::string_view local, const Platform::XMLAttributes& attributes, int relativeDepth);
    /// An element ending inside the scheme element.
    void leave(int relativeDepth);

    std::string name;
    ThemeFontSet major;
    ThemeFontSet minor;

private:
    std::optional<ThemeFontRole> currentRole_;
};

}  // namespace Themes
