#include "PresentationModel/MasterOutline.hpp"

#include <algorithm>

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
namespace {

using LayoutText = std::optional<CanonicalText> LayoutOutline::*;

/// The first layout whose text is present and equal to the source's; an
/// absent source text matches nothing, not even another absent text.
const LayoutOutline* firstMatching(const std::vector<LayoutOutline>& layouts, const LayoutOutline& source,
                                   LayoutText text) {
    if (!(source.*text)) return nullptr;
    const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const LayoutOutline& layout) {
        return (layout.*text) && *(layout.*text) == *(source.*text);
    });
    return found == layouts.end() ? nullptr : &*found;
}

}  // namespace

static auto hashFields(const LayoutOutline& value) {
    return std::tie(value.layoutIndex, value.name, value.type, value.slideNumbers);
}
static auto hashFields(const MasterOutline& value) {
    return std::tie(value.masterIndex, value.name, value.themeName, value.isPreserved, value.sharesTheme,
                    value.layouts);
}

std::string LayoutOutline::displayName() const {
    if (name) return *name;
    if (type) return *type;
    return {};
}

std::string MasterOutline::displayName() const {
    return name ? name->str() : themeName.str();
}

std::vector<std::int64_t> MasterOutline::slideNumbers() const {
    std::vector<std::int64_t> numbers;
    for (const LayoutOutline& layout : layouts) {
        numbers.insert(numbers.end(), layout.slideNumbers.begin(), layout.slideNumbers.end());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool MasterOutline::isUnused() const {
    return slideNumbers().empty();
}

std::optional<LayoutDestination> MasterOutline::automaticDestination(const LayoutOutline& source) const {
    if (layouts.empty()) return std::nullopt;
    // A type match wins even over a name match earlier in the list.
    if (const LayoutOutline* layout = firstMatching(layouts, source, &LayoutOutline::type)) {
        return LayoutDestination{*layout, LayoutMatch::layoutType};
    }
    if (const LayoutOutline* layout = firstMatching(layouts, source, &LayoutOutline::name)) {
        return LayoutDestination{*layout, LayoutMatch::name};
    }
    return LayoutDestination{layouts.front(), LayoutMatch::fallback};
}

JSONValue encodeJSON(const LayoutOutline& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "layoutIndex", value.layoutIndex);
    coding::put(json, "name", value.name);
    coding::put(json, "type", value.type);
    coding::put(json, "slideNumbers", value.slideNumbers);
    return json;
}

template <>
LayoutOutline decodeJSON<LayoutOutline>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "layoutIndex"),
        coding::get<std::optional<CanonicalText>>(json, "name"),
        coding::get<std::optional<CanonicalText>>(json, "type"),
        coding::get<std::vector<std::int64_t>>(json, "slideNumbers"),
    };
}

JSONValue encodeJSON(LayoutMatch value) {
    return coding::encodeEnumeration(value);
}

template <>
LayoutMatch decodeJSON<LayoutMatch>(const JSONValue& json) {
    return coding::decodeEnumeration<LayoutMatch>(json);
}

JSONValue encodeJSON(const MasterOutline& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "masterIndex", value.masterIndex);
    coding::put(json, "name", value.name);
    coding::put(json, "themeName", value.themeName);
    coding::put(json, "isPreserved", value.isPreserved);
    coding::put(json, "sharesTheme", value.sharesTheme);
    coding::put(json, "layouts", value.layouts);
    return json;
}

template <>
MasterOutline decodeJSON<MasterOutline>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "masterIndex"), coding::get<std::optional<CanonicalText>>(json, "name"),
        coding::get<CanonicalText>(json, "themeName"),  coding::get<bool>(json, "isPreserved"),
        coding::get<bool>(json, "sharesTheme"),         coding::get<std::vector<LayoutOutline>>(json, "layouts"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<LayoutOutline>::operator()(const LayoutOutline& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<MasterOutline>::operator()(const MasterOutline& value) const {
    return hashOfFields(value);
}
