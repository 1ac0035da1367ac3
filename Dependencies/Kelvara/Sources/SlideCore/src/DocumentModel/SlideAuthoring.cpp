// Building new elements on a slide. The operations only construct values:
// identity rules are checked by the editing operations, never here.
#include "SlideCore/Slide.hpp"

#include <algorithm>
#include <cmath>

#include <Platform/Identity.hpp>

namespace SlideCore {
namespace {

/// An element with a fresh id, the frame and what every new element shares.
Element newElement(Element::Kind kind, Rect frame, CanonicalText name) {
    // Every call makes a new id, so two elements with the same frame and name still differ.
    // Members not listed keep their default values.
    return Element{.id = Platform::makeUUID(), .name = std::move(name), .kind = kind, .frame = frame};
}

}  // namespace

// A text box is a rectangle shape with isTextBox set; addShape leaves that flag alone even when it
// is given text.
CanonicalText Slide::addText(std::string_view text, Rect frame, const TextStyle& style,
                             std::optional<TextAlignment> alignment, CanonicalText elementName) {
    Element element = newElement(Element::Kind::shape, frame, std::move(elementName));
    element.isTextBox = true;
    element.geometry = ShapeGeometry::rectangle;
    element.text = TextBody::fromPlainText(text, style, alignment);
    elements.push_back(std::move(element));
    // Read from the stored element because the local one has been moved from. The id is returned
    // by value, so it outlives any later growth of the vector.
    return elements.back().id;
}

// Fill, stroke and text are stored as given, so an absent one stays absent on the element.
CanonicalText Slide::addShape(ShapeGeometry geometry, Rect frame, std::optional<Fill> fill,
                              std::optional<Stroke> stroke, std::optional<TextBody> text, CanonicalText elementName) {
    Element element = newElement(Element::Kind::shape, frame, std::move(elementName));
    element.geometry = std::move(geometry);
    element.fill = std::move(fill);
    element.stroke = std::move(stroke);
    element.text = std::move(text);
    elements.push_back(std::move(element));
    return elements.back().id;
}

// A frame cannot say which way a line runs, so the direction is kept in the two flip flags. From
// (100, 80) to (40, 120) the frame is x 40, y 80, width 60, height 40, flipped horizontally but
// not vertically.
CanonicalText Slide::addLine(std::pair<double, double> from, std::pair<double, double> to, Stroke stroke,
                             ShapeGeometry geometry) {
    const auto [x1, y1] = from;
    const auto [x2, y2] = to;
    // Taking the smaller corner and absolute differences keeps width and height from going
    // negative; a level line gets height 0.
    const Rect frame{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    Element element = newElement(Element::Kind::connector, frame, "");
    element.flipHorizontal = x1 > x2;
    element.flipVertical = y1 > y2;
    element.geometry = std::move(geometry);
    element.stroke = std::move(stroke);
    elements.push_back(std::move(element));
    return elements.back().id;
}

// The image is stored on an element with an empty name, placed last in the list like every other
// new element.
CanonicalText Slide::addImage(Image image, Rect frame) {
    Element element = newElement(Element::Kind::image, frame, "");
    element.image = std::move(image);
    elements.push_back(std::move(element));
    return elements.back().id;
}

// The frame is taken as given and is not compared with the table's own column widths or row
// heights.
CanonicalText Slide::addTable(Table table, Rect frame) {
    Element element = newElement(Element::Kind::table, frame, "");
    element.table = std::move(table);
    elements.push_back(std::move(element));
    return elements.back().id;
}

}  // namespace SlideCore
