#pragma once
// Reads SVG path data (the `d` attribute) into layout path commands. Relative
// commands become absolute, smooth curves get their reflected controls, and
// elliptical arcs become cubic segments of at most 90 degrees each. Output is
// bounded by a command budget and every point by ±1e9; failures are SVGImageError.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutPath.hpp>

#include "SVGNumbers.hpp"

namespace Orvessa::PresentationSVG {

class SVGPathParser {
public:
    /// `budget` is the most commands this parse may produce. The data must outlive the parser.
    SVGPathParser(std::string_view data, std::int64_t budget) : scanner_(data), budget_(budget) {}

    /// Reads the whole path data; call once.
    std::vector<PresentationModel::LayoutPathCommand> parse();
    /// True once an elliptical arc was converted into curves.
    bool usedArc() const { return usedArc_; }

private:
    using Point = PresentationModel::LayoutPoint;

    void execute(char command, bool relative, std::optional<Point> savedCubic, std::optional<Point> savedQuad);
    Point point(bool relative, Point base);
    /// Reads the rest of a curve whose first control is known (read or reflected) and draws it.
    void cubicTo(Point control1, bool relative, Point base);
    void quadraticTo(Point control, bool relative, Point base);
    void append(PresentationModel::LayoutPathCommand command);
    void arc(double rx, double ry, double rotation, bool large, bool sweep, Point end);

    SVGNumbers scanner_;
    std::int64_t budget_;
    Point current_{};
    Point origin_{};
    char previous_ = 0;
    std::optional<Point> cubicControl_{};
    std::optional<Point> quadControl_{};
    std::vector<PresentationModel::LayoutPathCommand> result_{};
    bool usedArc_ = false;
};

}  // namespace Orvessa::PresentationSVG
