#pragma once
// The effective outline of an element from the theme line styles its style
// references pick and the ln elements of its chain, with the cap, join and
// line-end sizes the document model's Stroke has no room for.
#include <optional>
#include <vector>

#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/Stroke.hpp>

#include "InheritanceChain.hpp"
#include "InheritanceNotices.hpp"
#include "SlideTheme.hpp"

namespace Orvessa::PresentationLayout {

class InheritedLines {
public:
    /// Both are held, not copied.
    InheritedLines(const SlideTheme& theme, InheritanceNotices& notices) : theme_(theme), notices_(notices) {}

    struct Line {
        /// None when the line is hidden or nothing in the chain gives it a fill.
        std::optional<SlideCore::Stroke> stroke;
        InheritedLineFormatting formatting;
    };
    /// The line of the chain: a style reference restarts the line from the
    /// theme's style, each ln changes what it states, nearer after farther.
    Line resolve(const InheritanceChain& chain);
    /// Gives the element the chain's line when it has no stroke or just what
    /// its own ln says on its own, and returns that line's formatting; else
    /// keeps the element's stroke and reports what its lines leave out.
    std::optional<InheritedLineFormatting> inherit(SlideCore::Element& element, const InheritanceChain& chain);

private:
    /// Reports the features of these ln elements the drawn line approximates.
    void diagnose(const std::vector<const InheritanceXML*>& lines, const std::string& id);

    const SlideTheme& theme_;
    InheritanceNotices& notices_;
};

}  // namespace Orvessa::PresentationLayout
