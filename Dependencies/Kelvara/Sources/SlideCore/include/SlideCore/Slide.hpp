#pragma once
// One slide: its shape tree, notes, background, links to its layout and theme
// override, and what is kept for saving back (transition, timing, comments,
// native features). A plain value identified by `id` and compared memberwise.
// Slide ids are non-empty and unique within a presentation, element ids within
// one slide's tree; the editing operations check that, not this type.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/EditResult.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/ElementEffects.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/NativeFeatureDescriptor.hpp>
#include <SlideCore/ParagraphStyle.hpp>
#include <SlideCore/Rect.hpp>
#include <SlideCore/ShapeGeometry.hpp>
#include <SlideCore/SlideComment.hpp>
#include <SlideCore/SlideTiming.hpp>
#include <SlideCore/SlideTransition.hpp>
#include <SlideCore/TextBody.hpp>
#include <SlideCore/TextStyle.hpp>

namespace SlideCore {

struct Slide {
    std::optional<SlideTransition> transition{};
    std::optional<SlideTiming> timing{};
    std::optional<std::vector<SlideComment>> comments{};
    std::optional<std::vector<NativeFeatureDescriptor>> nativeFeatures{};
    CanonicalText id{};
    CanonicalText name{};
    bool isHidden = false;
    std::optional<Fill> background{};
    std::vector<Element> elements{};  // top-level, in document order; new ones go at the end
    std::optional<TextBody> notes{};
    std::optional<CanonicalText> layoutPath{};
    std::optional<bool> showMasterShapes{};
    std::optional<ColorMap> colorMapOverride{};
    std::optional<bool> usesMasterColorMapping{};
    std::optional<StyleReference> backgroundReference{};  // into the theme's background fills
    std::optional<CanonicalText> themeOverridePath{};

    /// The top-level elements' non-empty plain texts joined with "\n"; notes,
    /// comments and the background take no part.
    std::string plainText() const;

    // Authoring: each builds one element with a fresh UUID for its id, appends
    // it to `elements` and returns the id. Nothing is checked and nothing fails:
    // empty names, unknown presets and odd frames are stored as given.

    /// A text box (preset "rect") with one paragraph per line of `text` (split
    /// at line feeds only), every run in `style`, every paragraph with
    /// `alignment` and no other paragraph property.
    CanonicalText addText(std::string_view text, Rect frame, const TextStyle& style = {},
                          std::optional<TextAlignment> alignment = std::nullopt, CanonicalText elementName = {});
    CanonicalText addShape(ShapeGeometry geometry, Rect frame, std::optional<Fill> fill = std::nullopt,
                           std::optional<Stroke> stroke = std::nullopt, std::optional<TextBody> text = std::nullopt,
                           CanonicalText elementName = {});
    /// A connector from `from` to `to` (x, y in points): the frame is the
    /// non-negative box of the two points, flipped where the line runs
    /// right to left or bottom to top.
    CanonicalText addLine(std::pair<double, double> from, std::pair<double, double> to, Stroke stroke,
                          ShapeGeometry geometry);
    CanonicalText addImage(Image image, Rect frame);
    CanonicalText addTable(Table table, Rect frame);

    /// Runs `edit` on a copy of the element with this id, found anywhere in the
    /// shape tree, puts the edited tree in place of `elements` and returns what
    /// `edit` returned. The tree is checked before the edit and again after it
    /// (ids non-empty and unique within the slide, no element deeper than 128
    /// levels below the top), and `edit` must keep the element's id. Throws
    /// SlideError::invalidModel for a broken rule or a changed id,
    /// SlideError::elementNotFound(id), whatever `edit` throws, or
    /// Platform::CancellationError. On any failure the slide is left as it was.
    template <class Edit>
    EditResult<Edit, Element> editElement(std::string_view elementID, Edit&& edit) {
        return withEditResult<Element>(edit, [this, elementID](const auto& core) { editElementCopy(elementID, core); });
    }

    friend bool operator==(const Slide&, const Slide&) = default;

private:
    void editElementCopy(std::string_view elementID, const std::function<void(Element&)>& edit);
};

JSONValue encodeJSON(const Slide& slide);

/// "id", "name", "isHidden" and "elements" are required.
template <>
Slide decodeJSON<Slide>(const JSONValue& json);

}  // namespace SlideCore
