#pragma once
// Charts built in code for the chart geometry tests, and readers of the nodes
// the geometry returns.
#include <Orvessa/PresentationModel/ChartGeometry.hpp>

#include <string>
#include <vector>

namespace ChartFixtures {

using namespace Orvessa::PresentationModel;

inline LayoutChartSeries series(std::string name, std::vector<double> values, std::string hex = "2364AA") {
    LayoutChartSeries result{.name = std::move(name), .color = LayoutColor::fromHex(hex, 1)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        result.points.push_back({.index = static_cast<std::int64_t>(i), .value = values[i]});
    }
    return result;
}

/// A column chart of the series, value axis 0 ... 10, both axes shown, no legend.
inline LayoutChart columnChart(std::vector<LayoutChartSeries> allSeries, std::int64_t categories = 3) {
    return {.kind = "barChart",
            .series = std::move(allSeries),
            .showCategoryAxis = true,
            .showValueAxis = true,
            .minimum = 0,
            .maximum = 10,
            .categoryCount = categories};
}

inline std::vector<std::string> labelTexts(const std::vector<LayoutNode>& nodes) {
    std::vector<std::string> texts;
    for (const auto& node : nodes) {
        if (node.text) texts.push_back(node.text->paragraphs.at(0).runs.at(0).text);
    }
    return texts;
}

inline const LayoutNode* labelNode(const std::vector<LayoutNode>& nodes, const std::string& text) {
    for (const auto& node : nodes) {
        if (node.text && node.text->paragraphs.at(0).runs.at(0).text == text) return &node;
    }
    return nullptr;
}

inline std::vector<const LayoutNode*> pathNodes(const std::vector<LayoutNode>& nodes) {
    std::vector<const LayoutNode*> paths;
    for (const auto& node : nodes) {
        if (std::holds_alternative<LayoutContent::Paths>(node.content.value)) paths.push_back(&node);
    }
    return paths;
}

inline const std::vector<LayoutPathCommand>& commandsOf(const LayoutNode& node) {
    return std::get<LayoutContent::Paths>(node.content.value).paths.at(0).commands;
}

/// The point of a move or line command.
inline LayoutPoint pointOf(const LayoutPathCommand& command) {
    if (const auto* move = std::get_if<LayoutPathCommand::Move>(&command.value)) return move->point;
    return std::get<LayoutPathCommand::Line>(command.value).point;
}

/// The bounding box of a box node: x, y, width, height.
struct Box {
    double x, y, width, height;
};

inline Box boxOf(const LayoutNode& node) {
    const auto& commands = commandsOf(node);
    const LayoutPoint a = pointOf(commands.at(0));
    const LayoutPoint c = pointOf(commands.at(2));
    return {a.x, a.y, c.x - a.x, c.y - a.y};
}

/// The filled boxes of a chart: its bars and legend swatches, in emission order.
inline std::vector<const LayoutNode*> boxNodes(const std::vector<LayoutNode>& nodes) {
    std::vector<const LayoutNode*> boxes;
    for (const LayoutNode* node : pathNodes(nodes)) {
        const auto& commands = commandsOf(*node);
        if (commands.size() == 5 && node->fill && std::holds_alternative<LayoutPathCommand::Close>(commands[4].value)) {
            boxes.push_back(node);
        }
    }
    return boxes;
}

}  // namespace ChartFixtures
