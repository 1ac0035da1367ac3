#include "SlideCore/Element.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

using Platform::Field;

namespace {

void encodeOptionalBox(JSONValue& json, std::string_view name, const OptionalBox<Diagram>& box) {
    if (box) json[std::string(name)] = encodeJSON(*box);
}

}  // namespace

std::string Element::plainText() const {
    if (text) return text->plainText();
    if (table) return table->plainText();
    std::string joined;
    for (const Element& child : children) {
        const std::string childText = child.plainText();
        if (childText.empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += childText;
    }
    return joined;
}

JSONValue encodeJSON(const Element& element) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "media", element.media);
    encodeOptionalMember(json, "nativeFeatures", element.nativeFeatures);
    json["id"] = encodeJSON(element.id);
    json["name"] = encodeJSON(element.name);
    json["kind"] = encodeJSON(element.kind);
    json["isTextBox"] = encodeJSON(element.isTextBox);
    encodeOptionalMember(json, "frame", element.frame);
    json["rotation"] = encodeJSON(element.rotation);
    json["flipHorizontal"] = encodeJSON(element.flipHorizontal);
    json["flipVertical"] = encodeJSON(element.flipVertical);
    encodeOptionalMember(json, "geometry", element.geometry);
    encodeOptionalMember(json, "customGeometry", element.customGeometry);
    encodeOptionalMember(json, "effects", element.effects);
    encodeOptionalMember(json, "chart", element.chart);
    encodeOptionalBox(json, "diagram", element.diagram);
    encodeOptionalMember(json, "fill", element.fill);
    encodeOptionalMember(json, "stroke", element.stroke);
    encodeOptionalMember(json, "text", element.text);
    encodeOptionalMember(json, "image", element.image);
    encodeOptionalMember(json, "table", element.table);
    json["children"] = encodeJSON(element.children);
    encodeOptionalMember(json, "childFrame", element.childFrame);
    encodeOptionalMember(json, "placeholder", element.placeholder);
    encodeOptionalMember(json, "rawXML", element.rawXML);
    return json;
}

template <>
Element decodeJSON<Element>(const JSONValue& json) {
    return Element{
        .media = decodeOptionalMember<std::vector<MediaReference>>(json, "media"),
        .nativeFeatures = decodeOptionalMember<std::vector<NativeFeatureDescriptor>>(json, "nativeFeatures"),
        .id = decodeMember<CanonicalText>(json, "id"),
        .name = decodeMember<CanonicalText>(json, "name"),
        .kind = decodeMember<Element::Kind>(json, "kind"),
        .isTextBox = decodeMember<bool>(json, "isTextBox"),
        .frame = decodeOptionalMember<Rect>(json, "frame"),
        .rotation = decodeMember<double>(json, "rotation"),
        .flipHorizontal = decodeMember<bool>(json, "flipHorizontal"),
        .flipVertical = decodeMember<bool>(json, "flipVertical"),
        .geometry = decodeOptionalMember<ShapeGeometry>(json, "geometry"),
        .customGeometry = decodeOptionalMember<CustomGeometry>(json, "customGeometry"),
        .effects = decodeOptionalMember<ElementEffects>(json, "effects"),
        .chart = decodeOptionalMember<Chart>(json, "chart"),
        .diagram = decodeOptionalMember<Diagram>(json, "diagram"),
        .fill = decodeOptionalMember<Fill>(json, "fill"),
        .stroke = decodeOptionalMember<Stroke>(json, "stroke"),
        .text = decodeOptionalMember<TextBody>(json, "text"),
        .image = decodeOptionalMember<Image>(json, "image"),
        .table = decodeOptionalMember<Table>(json, "table"),
        .children = decodeMember<std::vector<Element>>(json, "children"),
        .childFrame = decodeOptionalMember<Rect>(json, "childFrame"),
        .placeholder = decodeOptionalMember<Placeholder>(json, "placeholder"),
        .rawXML = decodeOptionalMember<CanonicalText>(json, "rawXML"),
    };
}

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
