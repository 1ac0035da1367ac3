#pragma once
// A text body into the LayoutText of a node: list-level and paragraph
// formatting merged, every run with concrete font names and a resolved
// colour, fields evaluated, bullets and automatic numbers as leading runs, the
// run of the paragraph mark, insets, anchoring, wrapping and overflow.
#include <optional>
#include <string>

#include <SlideCore/TextBody.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// The laid-out text of `body`, reported under the element `id`; its overflow
/// settings are those stored under `overflowID` (a table cell's node), else under `id`.
PM::LayoutText layoutText(BuildContext& context, const SlideCore::TextBody& body, const std::string& id,
                          const std::optional<std::string>& overflowID);

}  // namespace Orvessa::PresentationLayout
