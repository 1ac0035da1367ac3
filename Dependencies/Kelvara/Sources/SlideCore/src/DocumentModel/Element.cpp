/*
 * Collects the plain text of an element tree and gives elements and diagrams their JSON form. An
 * element holds its children by value, so both jobs descend through the whole subtree.
 */
#include "SlideCore/Element.hpp"

namespace SlideCore {

using Platform::Field;

// Takes the first source that is present: own text, then the table, then the children. For
// children with the texts A, nothing and B the result is A and B on two lines.
std::string Element::plainText() const {
    // Presence decides, not content: an element whose text is present but blank returns that and
    // does not go on to its table or children.
    if (text) return text->plainText();
    if (table) return table->plainText();
    std::string joined;
    for (const Element& child : children) {
        const std::string childText = child.plainText();
        // Skipping blank children, such as pictures without text, keeps empty lines out of the
        // result.
        if (childText.empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += childText;
    }
    return joined;
}

// The children key makes this record recursive, so the depth of the JSON follows the nesting of
// the elements. Text, table, chart, diagram and image have separate keys, and nothing here forces
// just one of them to be set.
constexpr auto recordFields(std::type_identity<Element>) {
    return std::tuple{Field{"media", &Element::media},
                      Field{"nativeFeatures", &Element::nativeFeatures},
                      Field{"id", &Element::id},
                      Field{"name", &Element::name},
                      Field{"kind", &Element::kind},
                      Field{"isTextBox", &Element::isTextBox},
                      Field{"frame", &Element::frame},
                      Field{"rotation", &Element::rotation},
                      Field{"flipHorizontal", &Element::flipHorizontal},
                      Field{"flipVertical", &Element::flipVertical},
                      Field{"geometry", &Element::geometry},
                      Field{"customGeometry", &Element::customGeometry},
                      Field{"effects", &Element::effects},
                      Field{"chart", &Element::chart},
                      Field{"diagram", &Element::diagram},
                      Field{"fill", &Element::fill},
                      Field{"stroke", &Element::stroke},
                      Field{"text", &Element::text},
                      Field{"image", &Element::image},
                      Field{"table", &Element::table},
                      Field{"children", &Element::children},
                      Field{"childFrame", &Element::childFrame},
                      Field{"placeholder", &Element::placeholder},
                      Field{"rawXML", &Element::rawXML}};
}

JSONValue encodeJSON(const Element& element) {
    return FieldCoding::encodeRecord(element);
}

template <>
Element decodeJSON<Element>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Element>(json);
}

// plainText does not look into a diagram, so the elements and dataTexts listed here add nothing to
// an element's plain text.
constexpr auto recordFields(std::type_identity<Diagram>) {
    return std::tuple{Field{"data", &Diagram::data},
                      Field{"layout", &Diagram::layout},
                      Field{"quickStyle", &Diagram::quickStyle},
                      Field{"colors", &Diagram::colors},
                      Field{"drawing", &Diagram::drawing},
                      Field{"drawingFrame", &Diagram::drawingFrame},
                      Field{"drawingChildFrame", &Diagram::drawingChildFrame},
                      Field{"elements", &Diagram::elements},
                      Field{"dataTexts", &Diagram::dataTexts},
                      Field{"dataXML", &Diagram::dataXML}};
}

JSONValue encodeJSON(const Diagram& diagram) {
    return FieldCoding::encodeRecord(diagram);
}

template <>
Diagram decodeJSON<Diagram>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Diagram>(json);
}

}  // namespace SlideCore
