#pragma once
// How a render treats text that does not fit its box, and the options every
// render entry takes. The policy is stored as its raw value text ("preserve",
// "shrink", "expand"); RenderOptions itself has no stored form.
#include <array>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Platform/Enumeration.hpp>

namespace Orvessa::PresentationRendering {

enum class TextLayoutPolicy {
    /// Nodes are drawn as stored; text may overflow its box.
    preserveLayout,
    /// Text that does not fit is scaled down until it fits its box.
    fitTextToLayout,
    /// Table rows and text boxes grow until their text fits; font sizes stay.
    fitLayoutToText,
};

constexpr std::array<std::pair<TextLayoutPolicy, std::string_view>, 3> enumerationCases(TextLayoutPolicy) {
    return {{{TextLayoutPolicy::preserveLayout, "preserve"},
             {TextLayoutPolicy::fitTextToLayout, "shrink"},
             {TextLayoutPolicy::fitLayoutToText, "expand"}}};
}

/// Every policy, in case order.
inline constexpr std::array<TextLayoutPolicy, 3> allTextLayoutPolicies{
    TextLayoutPolicy::preserveLayout, TextLayoutPolicy::fitTextToLayout, TextLayoutPolicy::fitLayoutToText};

/// The raw value as a JSON string.
PresentationModel::JSONValue encodeJSON(TextLayoutPolicy policy);
/// Exactly one of the three raw values; anything else throws
/// PresentationModel::JSONDecodingError (dataCorrupted for another text,
/// typeMismatch for JSON that is not a string).
TextLayoutPolicy decodeTextLayoutPolicy(const PresentationModel::JSONValue& json);

struct RenderOptions {
    TextLayoutPolicy textLayoutPolicy;

    bool operator==(const RenderOptions&) const = default;
};

}  // namespace Orvessa::PresentationRendering
