#pragma once
// The diagram of a graphic frame: the links to its data model, layout, quick
// style, colours and saved drawing, the saved drawing's frames and shapes as
// ordinary elements, the data model's texts and its markup. Without a saved
// drawing the elements are empty; no automatic diagram layout is attempted.
#include <optional>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PartReference.hpp>
#include <SlideCore/Rect.hpp>

namespace SlideCore {

struct Diagram {
    std::optional<PartReference> data{};
    std::optional<PartReference> layout{};
    std::optional<PartReference> quickStyle{};
    std::optional<PartReference> colors{};
    std::optional<PartReference> drawing{};   // absent without a saved drawing
    std::optional<Rect> drawingFrame{};       // the saved drawing's group, in points
    std::optional<Rect> drawingChildFrame{};  // its child space, where `elements` lie
    std::vector<Element> elements{};
    std::vector<CanonicalText> dataTexts{};  // every text of the data model, in document order
    std::optional<CanonicalText> dataXML{};

    friend bool operator==(const Diagram&, const Diagram&) = default;
};

JSONValue encodeJSON(const Diagram& diagram);

/// "elements" and "dataTexts" are required.
template <>
Diagram decodeJSON<Diagram>(const JSONValue& json);

}  // namespace SlideCore
