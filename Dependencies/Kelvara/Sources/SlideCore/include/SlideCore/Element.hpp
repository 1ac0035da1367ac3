#pragma once
// One node of a shape tree: a shape, a connector, a picture, a table, a group
// of further elements, or an opaque object kept without interpretation. Slides,
// layouts, masters and diagram drawings hold their trees as lists of elements.
// A plain value: copying an element copies its whole subtree; two elements are
// equal when every member is. No member is validated: any combination can be
// stored (identity rules are checked by the editing operations).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Chart.hpp>
#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/EditResult.hpp>
#include <SlideCore/ElementEffects.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/Image.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/MediaReference.hpp>
#include <SlideCore/NativeFeatureDescriptor.hpp>
#include <SlideCore/OptionalBox.hpp>
#include <SlideCore/Placeholder.hpp>
#include <SlideCore/Rect.hpp>
#include <SlideCore/ShapeGeometry.hpp>
#include <SlideCore/Stroke.hpp>
#include <SlideCore/Table.hpp>
#include <SlideCore/TextBody.hpp>

namespace SlideCore {

struct Diagram;  // holds elements itself; Diagram.hpp is included below

struct Element {
    enum class Kind { shape, connector, image, table, group, opaque };

    std::optional<std::vector<MediaReference>> media{};
    std::optional<std::vector<NativeFeatureDescriptor>> nativeFeatures{};
    CanonicalText id{};    // the identity; unique within a slide's whole tree
    CanonicalText name{};  // the display name from the source
    Kind kind = Kind::shape;
    bool isTextBox = false;
    /// Points, in the slide's space or, inside a group, the group's child space.
    std::optional<Rect> frame{};
    double rotation = 0;  // degrees clockwise about the frame's centre
    bool flipHorizontal = false;
    bool flipVertical = false;
    std::optional<ShapeGeometry> geometry{};
    std::optional<CustomGeometry> customGeometry{};  // used instead of a preset
    std::optional<ElementEffects> effects{};
    std::optional<Chart> chart{};
    OptionalBox<Diagram> diagram{};
    std::optional<Fill> fill{};
    std::optional<Stroke> stroke{};
    std::optional<TextBody> text{};
    std::optional<Image> image{};
    std::optional<Table> table{};
    std::vector<Element> children{};  // a group's members; empty for other kinds
    /// A group's child space: the rectangle, in the members' coordinates, that
    /// maps onto `frame`.
    std::optional<Rect> childFrame{};
    std::optional<Placeholder> placeholder{};
    std::optional<CanonicalText> rawXML{};  // source XML where the model is not complete

    /// The text body's plain text when there is one (even empty); else the
    /// table's; else the children's non-empty texts joined with "\n".
    std::string plainText() const;

    /// Stores `xml` as rawXML, replacing any earlier value; never clears it.
    void setRawXML(CanonicalText xml) { rawXML = std::move(xml); }

    /// Runs `edit` on a copy of the text body, stores the copy as `text` and
    /// returns what `edit` returned. Only a shape with a text body qualifies (a
    /// text box is a shape); no ids are checked. Throws
    /// SlideError::invalidModel for any other element, whatever `edit` throws,
    /// or Platform::CancellationError (polled before `edit` and before the
    /// commit). On any failure the element is left as it was.
    template <class Edit>
    EditResult<Edit, TextBody> editText(Edit&& edit) {
        return withEditResult<TextBody>(edit, [this](const auto& core) { editTextCopy(core); });
    }

    friend bool operator==(const Element&, const Element&) = default;

private:
    void editTextCopy(const std::function<void(TextBody&)>& edit);
};

constexpr std::array<std::pair<Element::Kind, std::string_view>, 6> enumerationCases(Element::Kind) {
    using Kind = Element::Kind;
    return {{
        {Kind::shape, "shape"},
        {Kind::connector, "connector"},
        {Kind::image, "image"},
        {Kind::table, "table"},
        {Kind::group, "group"},
        {Kind::opaque, "opaque"},
    }};
}

JSONValue encodeJSON(const Element& element);

/// "id", "name", "kind" (one of the six words), "isTextBox", "rotation",
/// "flipHorizontal", "flipVertical" and "children" are required.
template <>
Element decodeJSON<Element>(const JSONValue& json);

}  // namespace SlideCore

template <>
struct std::hash<SlideCore::Element::Kind> {
    std::size_t operator()(SlideCore::Element::Kind kind) const noexcept {
        return std::hash<std::string_view>()(Platform::toString(kind));
    }
};

#include <SlideCore/Diagram.hpp>
