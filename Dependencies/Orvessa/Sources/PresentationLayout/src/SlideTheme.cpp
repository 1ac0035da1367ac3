#include "SlideTheme.hpp"

#include <algorithm>

namespace Orvessa::PresentationLayout {

using SlideCore::ThemePart;

namespace {

std::map<std::string, std::string> attributesOf(const InheritanceXML* node) {
    return node ? node->attributes : std::map<std::string, std::string>{};
}

}  // namespace

ThemePart themeOver(const std::optional<ThemePart>& base, const InheritanceXML& root, const std::string& path,
                    const std::vector<ThemePart>& themes, InheritanceNotices& notices) {
    const auto typed =
        std::find_if(themes.begin(), themes.end(), [&](const ThemePart& part) { return part.path.str() == path; });
    if (typed == themes.end()) {
        notices.warn("layout.themeReference", "型付きテーマを取得できません。", std::nullopt);
        if (base) return *base;
        return ThemePart{.path = path};
    }
    if (!base) return *typed;
    ThemePart merged = *base;
    merged.path = path;
    const InheritanceXML* elements = root.child("themeElements");
    if (!elements) elements = &root;
    if (elements->child("clrScheme")) merged.colors = typed->colors;
    if (elements->child("fontScheme")) {
        merged.titleFont = typed->titleFont;
        merged.bodyFont = typed->bodyFont;
    }
    if (elements->child("fmtScheme")) merged.effectStyles = typed->effectStyles;
    return merged;
}

std::map<std::string, std::string> colorMapOf(const SlideChain& chain) {
    const std::map<std::string, std::string> masterMap =
        attributesOf(chain.masterTree ? chain.masterTree->child("clrMap") : nullptr);
    std::map<std::string, std::string> colorMap = masterMap;
    for (const InheritanceXML* root : {chain.layoutTree, chain.slideTree}) {
        const InheritanceXML* override = root ? root->child("clrMapOvr") : nullptr;
        if (!override) continue;
        if (override->child("masterClrMapping")) {
            colorMap = masterMap;
        } else if (const InheritanceXML* mapping = override->child("overrideClrMapping")) {
            colorMap = mapping->attributes;
        }
    }
    return colorMap;
}

}  // namespace Orvessa::PresentationLayout
