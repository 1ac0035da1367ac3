/*
 * Sorts the typefaces of a fontScheme element into a major and a minor font set as start and end
 * events arrive. The element at depth 1 chooses the role, and the elements at depth 2 fill that
 * role's set until leave clears it.
 */
#include <Themes/FontSchemeCollector.hpp>

namespace Themes {

void FontSchemeCollector::enter(std::string_view local, const Platform::XMLAttributes& attributes, int relativeDepth) {
    if (relativeDepth == 1) {
        if (local == "majorFont") currentRole_ = ThemeFontRole::major;
        if (local == "minorFont") currentRole_ = ThemeFontRole::minor;
        return;
    }
    if (relativeDepth != 2 || !currentRole_) return;

    ThemeFontSet& set = *currentRole_ == ThemeFontRole::major ? major : minor;
    std::optional<FontName> typeface;
    if (const std::string* text = Platform::findAttribute(attributes, "typeface"); text && !text->empty()) {
        typeface = FontName(*text);
    }
    // A later element of the same kind overwrites an earlier one; an empty
    // typeface clears the face.
    if (local == "latin") {
        set.latin = typeface;
    } else if (local == "ea") {
        set.eastAsian = typeface;
    } else if (local == "cs") {
        set.complexScript = typeface;
    } else if (local == "font") {
        const std::string* script = Platform::findAttribute(attributes, "script");
        // Unlike the three fixed faces, an entry with an empty typeface is skipped here, so an
        // earlier face for the same script survives.
        if (script && !script->empty() && typeface) set.supplemental.insert_or_assign(ScriptTag(*script), *typeface);
    }
}

void FontSchemeCollector::leave(int relativeDepth) {
    if (relativeDepth == 1) currentRole_.reset();
}

}  // namespace Themes
