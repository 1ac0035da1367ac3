/*
 * Gives a slide its plain text and its JSON form. The text is gathered from the elements in list
 * order, and both coding functions hand the slide to FieldCoding, which works from the one field
 * table here.
 */
#include "SlideCore/Slide.hpp"

namespace SlideCore {

using Platform::Field;

std::string Slide::plainText() const {
    std::string joined;
    for (const Element& element : elements) {
        const std::string text = element.plainText();
        // Elements without text leave no blank line: "A", "" and "B" give two lines, "A" and "B".
        if (text.empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

// Pairs each JSON name with its member. Changing a string changes the stored form, while a member
// can be renamed freely. The return type is deduced, so this definition has to come before code
// that calls it.
constexpr auto recordFields(std::type_identity<Slide>) {
    return std::tuple{Field{"transition", &Slide::transition},
                      Field{"timing", &Slide::timing},
                      Field{"comments", &Slide::comments},
                      Field{"nativeFeatures", &Slide::nativeFeatures},
                      Field{"id", &Slide::id},
                      Field{"name", &Slide::name},
                      Field{"isHidden", &Slide::isHidden},
                      Field{"background", &Slide::background},
                      Field{"elements", &Slide::elements},
                      Field{"notes", &Slide::notes},
                      Field{"layoutPath", &Slide::layoutPath},
                      Field{"showMasterShapes", &Slide::showMasterShapes},
                      Field{"colorMapOverride", &Slide::colorMapOverride},
                      Field{"usesMasterColorMapping", &Slide::usesMasterColorMapping},
                      Field{"backgroundReference", &Slide::backgroundReference},
                      Field{"themeOverridePath", &Slide::themeOverridePath}};
}

JSONValue encodeJSON(const Slide& slide) {
    return FieldCoding::encodeRecord(slide);
}

template <>
Slide decodeJSON<Slide>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Slide>(json);
}

}  // namespace SlideCore
