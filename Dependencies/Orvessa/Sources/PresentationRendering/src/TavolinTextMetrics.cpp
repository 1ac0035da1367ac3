/*
 * Counts the lines of each text node on a slide, tells whether the text spills out of its box, and
 * carries the results to and from JSON. measure visits the nodes in slide order and keeps what
 * measureNode returns, leaving out nodes that yield no box. encodeJSON and decodeBox share the
 * same three keys and must change together.
 */
#include "Orvessa/PresentationRendering/TavolinTextMetrics.hpp"

#include <algorithm>
#include <cmath>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include "TextMeasurement.hpp"

namespace Orvessa::PresentationRendering::TavolinTextMetrics {

namespace {

using PresentationModel::JSONDecodingError;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutSize;

// The frame lines are counted in is this much taller than the text.
constexpr double countingFrameAllowance = 2;

// Paragraphs without a character: their end marks still make lines, but nothing
// can spill out of the box.
bool holdsNoCharacters(const PresentationModel::LayoutText& text) {
    // all_of is true for an empty list, so text without paragraphs counts as holding no
    // characters.
    return std::all_of(text.paragraphs.begin(), text.paragraphs.end(), [](const auto& paragraph) {
        return std::all_of(paragraph.runs.begin(), paragraph.runs.end(),
                           [](const auto& run) { return run.text.empty(); });
    });
}

// Works in two passes: the first finds the size the text wants, the second lays it out in a frame
// of that height to count the lines.
std::optional<Box> measureNode(const LayoutNode& node) {
    if (!node.text) return std::nullopt;
    const PresentationModel::LayoutText& text = *node.text;
    const LayoutSize scale = node.textScale.value_or(LayoutSize{1, 1});
    const double width = node.size.width * scale.width;
    const double height = node.size.height * scale.height;
    const PreparedText prepared = prepareText(text, width, node.sourceElementID);
    if (prepared.attributed.empty()) return std::nullopt;

    double available = width - text.left - text.right;
    // Insets may use up the whole width: 20 wide with 12 on each side leaves -4, and the text is
    // laid out at 1 instead.
    if (std::isnan(available) || available < 1) available = 1;
    const LayoutSize suggested = suggestedSize(prepared, text.wrap, available);
    double frameWidth = available;
    // Unwrapped text gets a frame wider than itself, so rounding cannot break a line: with 50
    // available and 80.2 suggested, the frame is 82 wide.
    if (!text.wrap && available <= std::ceil(suggested.width) + 1) frameWidth = std::ceil(suggested.width) + 1;
    if (!std::isfinite(frameWidth)) frameWidth = unconstrainedLength;
    const TextFrame frame = TextFrame::layout(prepared.attributed, prepared.shaped, frameWidth,
                                              std::ceil(suggested.height) + countingFrameAllowance);

    // One unit of tolerance absorbs rounding. In a box 40 high with insets of 5 and 5, text 31
    // high still fits and 31.1 overflows.
    const bool overflows = !holdsNoCharacters(text) &&
                           (suggested.height > height - text.top - text.bottom + 1 || suggested.width > available + 1);
    return Box{node.sourceElementID, static_cast<std::int64_t>(frame.lines().size()), overflows};
}

template <class Value>
Value member(const nlohmann::ordered_json& json, const char* key, bool (nlohmann::ordered_json::*isKind)() const) {
    if (!json.is_object()) throw JSONDecodingError(JSONDecodingError::Kind::typeMismatch, "Expected an object.");
    const auto found = json.find(key);
    if (found == json.end()) {
        throw JSONDecodingError(JSONDecodingError::Kind::keyNotFound, std::string("No value for key \"") + key + "\".");
    }
    // The kind is tested before get, which would otherwise turn a number such as 2.5 into an
    // integer by dropping its fraction.
    if (!((*found).*isKind)()) {
        throw JSONDecodingError(JSONDecodingError::Kind::typeMismatch, "A value of another kind.", key);
    }
    return found->get<Value>();
}

}  // namespace

std::vector<Box> measure(const PresentationModel::LayoutSlide& slide) {
    std::vector<Box> boxes;
    for (const LayoutNode& node : slide.nodes) {
        if (std::optional<Box> box = measureNode(node)) boxes.push_back(std::move(*box));
    }
    return boxes;
}

// An ordered object writes its keys in the order they are set here.
nlohmann::ordered_json encodeJSON(const Box& box) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = box.id;
    json["lines"] = box.lines;
    json["overflows"] = box.overflows;
    return json;
}

// Braced initialisers run left to right, so the first bad key in this order is the one reported.
// Other keys are ignored.
Box decodeBox(const nlohmann::ordered_json& json) {
    return Box{member<std::string>(json, "id", &nlohmann::ordered_json::is_string),
               member<std::int64_t>(json, "lines", &nlohmann::ordered_json::is_number_integer),
               member<bool>(json, "overflows", &nlohmann::ordered_json::is_boolean)};
}

}  // namespace Orvessa::PresentationRendering::TavolinTextMetrics
