#pragma once
// Picks a color scheme out of the element events inside an a:clrScheme
// element, in a standalone scheme file or in a presentation's theme part.
// It never throws: its driver decides what a failure or a missing slot means.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Platform/XML.hpp>

#include <Themes/ThemeColorScheme.hpp>

namespace Themes {

class ClrSchemeCollector {
public:
    /// The slot element names of a color scheme, in the order files hold them.
    static const std::array<std::pair<std::string_view, ThemeColorSlot>, 12>& canonicalOrder();
    /// The slot of an element name ("dk1", "hlink", ...), if it is one.
    static std::optional<ThemeColorSlot> slotForElement(std::string_view local);

    /// `name` is the scheme element's name attribute (empty when absent).
    explicit ClrSchemeCollector(std::string schemeName) : name(std::move(schemeName)) {}

    /// An element starting inside the scheme element. `local` is its name
    /// without prefix, `relativeDepth` 1 for a child of the scheme element.
    void enter(std::string_view local, const Platform::XMLAttributes& attributes, int relativeDepth);
    /// An element ending inside the scheme element.
    void leave(int relativeDepth);

    /// The slots without a color, in declaration order.
    std::vector<ThemeColorSlot> missingSlots() const;

    std::string name;
    ThemeColorScheme::Colors colors;
    /// The first problem met.
    std::optional<std::string> failure;

private:
    void recordFailure(std::string text);

    std::optional<ThemeColorSlot> currentSlot_;
};

}  // namespace Themes
