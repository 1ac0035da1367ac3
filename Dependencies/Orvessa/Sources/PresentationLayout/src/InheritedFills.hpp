#pragma once
// Colours and fills read from raw DrawingML: colour elements, fill-bearing
// elements and references into the theme's style matrix, with the placeholder
// colour (phClr) resolved where a reference supplies it, and the fill an
// element inherits along its chain.
#include <optional>

#include <SlideCore/Color.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/Fill.hpp>

#include "InheritanceChain.hpp"
#include "InheritanceNotices.hpp"
#include "SlideTheme.hpp"

namespace Orvessa::PresentationLayout {

/// The first colour element of a node as the document model holds it: a
/// scheme or sRGB colour without transforms stays symbolic. None when the
/// node holds no colour element or an unreadable one.
std::optional<SlideCore::Color> baseColor(const InheritanceXML* node);
/// Whether the node holds any fill element (picture, pattern and group fills included).
bool hasFill(const InheritanceXML* node);

class InheritedFills {
public:
    /// Both are held, not copied.
    InheritedFills(const SlideTheme& theme, InheritanceNotices& notices) : theme_(theme), notices_(notices) {}

    /// The node's colour, phClr taking `placeholder` when one is given.
    std::optional<SlideCore::Color> color(const InheritanceXML* node,
                                          const std::optional<SlideCore::Color>& placeholder, const NoticeTarget& id);
    /// The fill the node's fill elements state, tried in their order; none when it states none.
    std::optional<SlideCore::Fill> fill(const InheritanceXML* node, const std::optional<SlideCore::Color>& placeholder,
                                        const NoticeTarget& id);
    /// The style matrix's fill a fillRef or bgRef picks, in the reference's colour.
    std::optional<SlideCore::Fill> referenceFill(const InheritanceXML& reference, const NoticeTarget& id);
    /// A shape's own fill, else its style's fill reference.
    std::optional<SlideCore::Fill> shapeFill(const InheritanceXML& shape, const NoticeTarget& id);
    /// The fill of the nearest member stating one, in place of the element's
    /// when it has none or has just what its own spPr says on its own.
    void inherit(SlideCore::Element& element, const InheritanceChain& chain);

private:
    /// The fill elements one fill-bearing element holds, in the order they are tried.
    struct FillElements {
        bool none = false;
        const InheritanceXML* solid = nullptr;
        const InheritanceXML* gradient = nullptr;
        /// Any fill element (picture, pattern and group fills included).
        bool other = false;
    };
    std::optional<SlideCore::Fill> fillOf(const FillElements& fills, const std::optional<SlideCore::Color>& placeholder,
                                          const NoticeTarget& id);

    const SlideTheme& theme_;
    InheritanceNotices& notices_;
};

}  // namespace Orvessa::PresentationLayout
