#include "ThemeReading.hpp"

#include <array>
#include <string_view>

#include <SlideCore/SlideError.hpp>

#include "ColorReading.hpp"
#include "EffectReading.hpp"

// Theme and theme-override parts as the presentation's source themes: fonts,
// colour scheme and effect styles, with colours and effects kept as written.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

constexpr std::array<std::string_view, 2> themeContentTypes = {
    "application/vnd.openxmlformats-officedocument.theme+xml",
    "application/vnd.openxmlformats-officedocument.themeOverride+xml",
};

bool isThemeContentType(const std::optional<CanonicalText>& type) {
    if (!type) return false;
    for (const auto candidate : themeContentTypes) {
        if (type->str() == candidate) return true;
    }
    return false;
}

Node grandchild(const Node& node, std::string_view child, std::string_view grandchild) {
    const Node middle = node ? node->child(child) : nullptr;
    return middle ? middle->child(grandchild) : nullptr;
}

std::optional<CanonicalText> typeface(const Node& font, std::string_view script) {
    const Node element = font->child(script);
    if (!element) return std::nullopt;
    const auto face = element->attr("typeface");
    if (!face) return std::nullopt;
    return CanonicalText(*face);
}

// A major or minor font of the font scheme. The size is never given there.
Font schemeFont(const Node& element) {
    Font font;
    if (!element) return font;
    font.family = typeface(element, "latin");
    font.eastAsianFamily = typeface(element, "ea");
    font.complexScriptFamily = typeface(element, "cs");
    for (const auto& supplemental : element->named("font")) {
        const auto script = supplemental->attr("script");
        const auto face = supplemental->attr("typeface");
        if (script && face) font.supplementalFamilies.insert_or_assign(CanonicalText(*script), CanonicalText(*face));
    }
    return font;
}

// The element holding the schemes: a theme's themeElements, or an override
// itself. Nothing else is a theme, whatever its content type says.
Node schemeContainer(const Node& root) {
    if (root->isA() && root->name() == "themeOverride") return root;
    if (root->isA() && root->name() == "theme") {
        if (Node elements = root->child("themeElements")) return elements;
    }
    throw SlideError::corruptedPackage("不正なテーマ");
}

// One part's name, fonts, colour scheme and effect styles.
ThemePart themePart(const ReaderCore& reader, const std::string& path) {
    const Node root = reader.tree(path);
    const Node container = schemeContainer(root);

    ThemePart theme;
    theme.path = path;
    theme.isOverride = root->name() == "themeOverride";
    if (const Node scheme = container->child("clrScheme")) {
        // A slot without a readable colour is left out; a repeated slot replaces the earlier one.
        for (const auto& slot : scheme->children()) {
            if (auto slotColor = readColor(reader, slot, path)) {
                theme.colors.insert_or_assign(slot->name(), std::move(*slotColor));
            }
        }
    }
    theme.name = root->attr("name").value_or("");
    theme.titleFont = schemeFont(grandchild(container, "fontScheme", "majorFont"));
    theme.bodyFont = schemeFont(grandchild(container, "fontScheme", "minorFont"));
    if (const Node list = grandchild(container, "fmtScheme", "effectStyleLst")) {
        // One entry per style, so that style references keep their indices.
        std::vector<ElementEffects> styles;
        for (const auto& style : list->named("effectStyle")) {
            styles.push_back(
                readEffects(reader, style, nullptr, path).value_or(ElementEffects{std::vector<VisualEffect>{}}));
        }
        theme.effectStyles = std::move(styles);
    }
    return theme;
}

}  // namespace

std::vector<ThemePart> readThemes(const ReaderCore& reader, const std::vector<PackagePart>& parts) {
    std::vector<ThemePart> themes;
    for (const PackagePart& candidate : parts) {
        if (isThemeContentType(candidate.contentType)) themes.push_back(themePart(reader, candidate.path));
    }
    return themes;
}

}  // namespace SlidePPTX
