#pragma once
// A laid-out presentation: every slide with its nodes in painting order,
// every inherited property resolved and every picture's bytes collected.
// Nothing here refers back to the document model or reads files.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Orvessa/PresentationModel/LayoutGradient.hpp>
#include <Orvessa/PresentationModel/LayoutNode.hpp>
#include <Orvessa/PresentationModel/LayoutNotice.hpp>
#include <Orvessa/PresentationModel/LayoutTable.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationModel/SharedBytes.hpp>

namespace Orvessa::PresentationModel {

struct LayoutSlide {
    /// Non-empty and unique in the document; the slide's notices carry it.
    std::string id{};
    std::string name{};
    LayoutSize size{};
    /// Painted first over the whole slide.
    LayoutColor background = LayoutColor::white;
    /// Hidden in a slide show; it stays in the document all the same.
    bool isHidden = false;
    /// In painting order: the first is painted first, underneath the others.
    std::vector<LayoutNode> nodes{};
    /// The plain text of the speaker notes; empty when there are none.
    std::string notes{};
    /// The non-empty texts of the slide's elements in element order, joined by line feeds.
    std::string extractedText{};
    std::vector<LayoutNotice> notices{};
    /// The placements that table cell nodes refer to; absent (never empty) when the slide has no table.
    std::optional<std::vector<LayoutTable>> tables{};
    /// Painted over `background` across the whole slide.
    std::optional<LayoutGradient> backgroundGradient{};

    bool operator==(const LayoutSlide&) const = default;
};

struct LayoutDocument {
    /// The version of the scene's structure that the layout builder writes.
    static constexpr std::int64_t currentSchemaVersion = 10;

    std::int64_t schemaVersion = currentSchemaVersion;
    std::string title{};
    /// In presentation order, hidden slides included.
    std::vector<LayoutSlide> slides{};
    /// Picture bytes by asset ID, which image contents and fallbacks name.
    std::map<std::string, SharedBytes> assets{};
    /// About the presentation as a whole: one per diagnostic of the document reader.
    std::vector<LayoutNotice> notices{};

    bool operator==(const LayoutDocument&) const = default;
};

}  // namespace Orvessa::PresentationModel
