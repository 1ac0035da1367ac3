#include "PresentationModel/MasterMerge.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

static auto hashFields(const MasterMerge& value) {
    return std::tie(value.sourceMasterIndex, value.targetMasterIndex, value.slideMapping);
}
static auto hashFields(const SlideLayoutMove& value) {
    return std::tie(value.slideNumber, value.fromLayoutIndex, value.toLayoutIndex, value.fromLayoutName,
                    value.toLayoutName, value.match);
}
static auto hashFields(const MasterRemovalEffect& value) {
    return std::tie(value.masterIndex, value.displayName, value.removedParts, value.keptThemePath, value.wasPreserved);
}
static auto hashFields(const MasterMergeEffect& value) {
    return std::tie(value.sourceMasterIndex, value.targetMasterIndex, value.sourceDisplayName, value.targetDisplayName,
                    value.moves, value.removal);
}

std::string SlideLayoutMove::layoutName(const LayoutOutline& layout) {
    const std::string text = layout.name ? layout.name->str() : layout.type ? layout.type->str() : std::string();
    return text.empty() ? "Layout " + std::to_string(layout.layoutIndex) : text;
}

std::vector<std::int64_t> MasterMergeEffect::fallbackSlideNumbers() const {
    std::vector<std::int64_t> numbers;
    for (const SlideLayoutMove& move : moves) {
        if (move.match == LayoutMatch::fallback) numbers.push_back(move.slideNumber);
    }
    return numbers;
}

JSONValue encodeJSON(const MasterMerge& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "sourceMasterIndex", value.sourceMasterIndex);
    coding::put(json, "targetMasterIndex", value.targetMasterIndex);
    coding::put(json, "slideMapping", value.slideMapping);
    return json;
}

template <>
MasterMerge decodeJSON<MasterMerge>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "sourceMasterIndex"),
        coding::get<std::int64_t>(json, "targetMasterIndex"),
        coding::get<std::map<std::int64_t, std::int64_t>>(json, "slideMapping"),
    };
}

JSONValue encodeJSON(const SlideLayoutMove& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "slideNumber", value.slideNumber);
    coding::put(json, "fromLayoutIndex", value.fromLayoutIndex);
    coding::put(json, "toLayoutIndex", value.toLayoutIndex);
    coding::put(json, "fromLayoutName", value.fromLayoutName);
    coding::put(json, "toLayoutName", value.toLayoutName);
    coding::put(json, "match", value.match);
    return json;
}

template <>
SlideLayoutMove decodeJSON<SlideLayoutMove>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "slideNumber"),   coding::get<std::int64_t>(json, "fromLayoutIndex"),
        coding::get<std::int64_t>(json, "toLayoutIndex"), coding::get<CanonicalText>(json, "fromLayoutName"),
        coding::get<CanonicalText>(json, "toLayoutName"), coding::get<LayoutMatch>(json, "match"),
    };
}

JSONValue encodeJSON(const MasterRemovalEffect& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "masterIndex", value.masterIndex);
    coding::put(json, "displayName", value.displayName);
    coding::put(json, "removedParts", value.removedParts);
    coding::put(json, "keptThemePath", value.keptThemePath);
    coding::put(json, "wasPreserved", value.wasPreserved);
    return json;
}

template <>
MasterRemovalEffect decodeJSON<MasterRemovalEffect>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "masterIndex"),
        coding::get<CanonicalText>(json, "displayName"),
        coding::get<std::vector<CanonicalText>>(json, "removedParts"),
        coding::get<std::optional<CanonicalText>>(json, "keptThemePath"),
        coding::get<bool>(json, "wasPreserved"),
    };
}

JSONValue encodeJSON(const MasterMergeEffect& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "sourceMasterIndex", value.sourceMasterIndex);
    coding::put(json, "targetMasterIndex", value.targetMasterIndex);
    coding::put(json, "sourceDisplayName", value.sourceDisplayName);
    coding::put(json, "targetDisplayName", value.targetDisplayName);
    coding::put(json, "moves", value.moves);
    coding::put(json, "removal", value.removal);
    return json;
}

template <>
MasterMergeEffect decodeJSON<MasterMergeEffect>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "sourceMasterIndex"),     coding::get<std::int64_t>(json, "targetMasterIndex"),
        coding::get<CanonicalText>(json, "sourceDisplayName"),    coding::get<CanonicalText>(json, "targetDisplayName"),
        coding::get<std::vector<SlideLayoutMove>>(json, "moves"), coding::get<MasterRemovalEffect>(json, "removal"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<MasterMerge>::operator()(const MasterMerge& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<SlideLayoutMove>::operator()(const SlideLayoutMove& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<MasterRemovalEffect>::operator()(const MasterRemovalEffect& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<MasterMergeEffect>::operator()(const MasterMergeEffect& value) const {
    return hashOfFields(value);
}
