#pragma once
// Measures every text box of a laid-out slide the way the renderer lays its
// text out: how many lines the text takes and whether it overflows its box.
// The preview program reports these for the slide it rendered, and the app
// compares them before and after a repair. Nothing is drawn and nothing is
// reported: notices of the text preparation are dropped (drawing reports them).
//
// Each box is measured in text units (its size times its text scale; insets
// are not scaled). The text is laid out in the width its insets leave (at least
// 1 point), or unconstrained when it does not wrap, and its lines are counted
// in a frame as wide as that width (for unwrapped text at least its longest
// line plus a point) and 2 points taller than the text. A box overflows when
// the text is more than 1 point taller than the room inside the insets, or
// more than 1 point wider than the width it was laid out in.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>

namespace Orvessa::PresentationRendering::TavolinTextMetrics {

struct Box {
    /// The `sourceElementID` of the measured node: the document element, so the
    /// cells of one table share their table's identifier.
    std::string id;
    std::int64_t lines = 0;
    bool overflows = false;
};

/// One box per node with a non-empty text, in node order (group members and
/// table cells included, as the list is flat). Never throws.
std::vector<Box> measure(const PresentationModel::LayoutSlide& slide);

/// {"id": …, "lines": …, "overflows": …}, keys in that order.
nlohmann::ordered_json encodeJSON(const Box& box);
/// All three keys are required; anything else throws PresentationModel::JSONDecodingError.
Box decodeBox(const nlohmann::ordered_json& json);

}  // namespace Orvessa::PresentationRendering::TavolinTextMetrics
