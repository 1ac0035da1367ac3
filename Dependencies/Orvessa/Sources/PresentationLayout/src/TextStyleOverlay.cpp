/*
 * Merges two text styles field by field, changing the base in place. A value the top style states
 * replaces the base's; an unset one lets it stand, so callers must apply layers from general to
 * specific.
 */
#include <Orvessa/PresentationLayout/TextStyleOverlay.hpp>

namespace Orvessa::PresentationLayout {

namespace {

template <class T>
void take(std::optional<T>& base, const std::optional<T>& top) {
    if (top) base = top;
}

}  // namespace

void overlay(SlideCore::TextStyle& base, const SlideCore::TextStyle& top) {
    take(base.font.family, top.font.family);
    take(base.font.size, top.font.size);
    take(base.font.eastAsianFamily, top.font.eastAsianFamily);
    take(base.font.complexScriptFamily, top.font.complexScriptFamily);
    take(base.bold, top.bold);
    take(base.italic, top.italic);
    take(base.underline, top.underline);
    take(base.color, top.color);
    take(base.language, top.language);
}

}  // namespace Orvessa::PresentationLayout
