#pragma once
// Small fixtures for the geometry tests: definitions files built in code and
// a helper that catches the geometry error's message.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

namespace Orvessa::PresentationLayout::Testing {

using Json = nlohmann::json;

/// A definition object whose one path is the rectangle l t r b.
inline Json rectangleDefinition() {
    return Json{{"adjustments", Json::array()},
                {"guides", Json::array()},
                {"rect", {"l", "t", "r", "b"}},
                {"paths",
                 {{{"stroke", true},
                   {"commands", {{"moveTo", "l", "t"}, {"lnTo", "r", "t"}, {"lnTo", "r", "b"}, {"close"}}}}}}};
}

/// The text of a definitions file holding `shapes`, padded with rectangles
/// ("filler0", ...) to `count` presets, under `digest`.
inline std::string definitionsText(const std::map<std::string, Json>& shapes = {},
                                   std::size_t count = DrawingPresetDefinitions::expectedPresetCount,
                                   std::string_view digest = DrawingPresetDefinitions::expectedSourceSHA256) {
    Json all = Json::object();
    for (const auto& [name, definition] : shapes) all[name] = definition;
    for (std::size_t i = 0; all.size() < count; ++i) all["filler" + std::to_string(i)] = rectangleDefinition();
    return Json{{"sourceSHA256", digest}, {"shapes", all}}.dump();
}

inline DrawingPresetDefinitions definitionsWith(const std::map<std::string, Json>& shapes) {
    const DrawingPresetDefinitions definitions = DrawingPresetDefinitions::decode(definitionsText(shapes));
    EXPECT_FALSE(definitions.failure()) << definitions.failure()->description();
    return definitions;
}

inline const std::string loadFailurePrefix = "標準図形の定義を読み込めません。";

/// The description of the GeometryProjectionError `work` throws, or "" when it throws none.
template <class Work>
std::string geometryFailure(Work work) {
    try {
        work();
    } catch (const GeometryProjectionError& error) {
        return error.description();
    }
    return "";
}

}  // namespace Orvessa::PresentationLayout::Testing
