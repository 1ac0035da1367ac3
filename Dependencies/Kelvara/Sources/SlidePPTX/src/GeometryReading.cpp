/*
 * Builds a CustomGeometry from a geometry node: its guides, its adjustments and its paths, with
 * the node's whole XML kept beside them. readCustomGeometry calls path for each path element, path
 * calls command for each child, and command gathers the points before deciding which kind of
 * command they make. What cannot be expressed in the model is reported under one feature id and
 * retained as XML, so bad geometry costs a warning and not the read.
 */
#include "GeometryReading.hpp"

#include <Platform/Tasks.hpp>

#include "AttributeValues.hpp"
#include "ReaderWarnings.hpp"

// Custom geometry is read, not evaluated: guide formulas, coordinates and arc
// parameters stay text, so that a coordinate may name a guide. Drawing the
// paths is the layout's work.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

const FeatureID geometryFeature("GEO-004");

// Serves both gdLst and avLst. A missing list gives an empty result, and a guide lacking its name
// or formula is kept with empty text, so entries stay in step with the gd elements.
std::vector<GeometryGuide> guides(const Node& list) {
    std::vector<GeometryGuide> result;
    if (!list) return result;
    for (const auto& guide : list->named("gd")) {
        result.push_back(GeometryGuide{guide->attr("name").value_or(""), guide->attr("fmla").value_or("")});
    }
    return result;
}

// The points of one command; a point that lacks a coordinate is dropped, one
// that names a guide is kept and reported.
std::vector<GeometryPoint> commandPoints(const ReaderCore& reader, const MarkupNode& command, std::string_view part) {
    std::vector<GeometryPoint> result;
    for (const auto& point : command.named("pt")) {
        const auto x = point->attr("x");
        const auto y = point->attr("y");
        // Dropping a point lowers the count that pointCommand checks. A quadBezTo whose second
        // point has no y arrives there with one point instead of two, is not recognised, and so
        // ends up as an unsupported command with its XML intact.
        if (!x || !y) continue;
        if (!number(x) || !number(y)) {
            warnUninterpreted(reader, part, "pt", "パスのguide座標は未解決です", geometryFeature);
        }
        result.push_back(GeometryPoint{*x, *y});
    }
    return result;
}

// A command is recognised only with its exact number of points; close ignores them. The points are
// moved out on a match and left untouched when nothing is returned.
std::optional<PathCommand> pointCommand(std::string_view name, std::vector<GeometryPoint>& points) {
    if (name == "moveTo" && points.size() == 1) return PathCommand::move(std::move(points[0]));
    if (name == "lnTo" && points.size() == 1) return PathCommand::line(std::move(points[0]));
    if (name == "quadBezTo" && points.size() == 2) {
        return PathCommand::quadratic(std::move(points[0]), std::move(points[1]));
    }
    if (name == "cubicBezTo" && points.size() == 3) {
        return PathCommand::cubic(std::move(points[0]), std::move(points[1]), std::move(points[2]));
    }
    if (name == "close") return PathCommand::close();
    return std::nullopt;
}

PathCommand command(const ReaderCore& reader, const MarkupNode& element, std::string_view part) {
    // Points are read before the name is looked at, so guide coordinates are reported even when
    // the command itself turns out to be unsupported.
    std::vector<GeometryPoint> points = commandPoints(reader, element, part);
    const std::string& name = element.name();
    if (element.isA() && name == "arcTo") {
        const auto widthRadius = element.attr("wR");
        const auto heightRadius = element.attr("hR");
        const auto startAngle = element.attr("stAng");
        const auto sweepAngle = element.attr("swAng");
        // All four parameters must be present, but their text is not checked. A complete arc is
        // kept as an arc and still warned about, because nothing here evaluates it; an incomplete
        // one keeps only its XML.
        if (widthRadius && heightRadius && startAngle && sweepAngle) {
            warnUninterpreted(reader, part, name, "円弧の評価は未対応です", geometryFeature);
            return PathCommand::arc(*widthRadius, *heightRadius, *startAngle, *sweepAngle);
        }
        warnUninterpreted(reader, part, name, "不正な円弧を保持します", geometryFeature);
        return PathCommand::unsupported(element.xml());
    }
    if (element.isA()) {
        // Outside the DrawingML namespace the name alone proves nothing, so an element called lnTo
        // from elsewhere goes to the unsupported branch below.
        if (auto known = pointCommand(name, points)) return std::move(*known);
    }
    warnUninterpreted(reader, part, name, "不正または未対応のパス命令を保持します", geometryFeature);
    return PathCommand::unsupported(element.xml());
}

GeometryPath path(const ReaderCore& reader, const MarkupNode& element, std::string_view part) {
    GeometryPath path;
    for (const auto& child : element.children()) {
        Platform::checkCancellation();
        // Every child yields exactly one command, recognised or not, so the commands keep the
        // order and number of the elements in the path.
        path.commands.push_back(command(reader, *child, part));
    }
    path.width = number(element.attr("w"));
    path.height = number(element.attr("h"));
    if (const auto fillMode = element.attr("fill")) path.fillMode = CanonicalText(*fillMode);
    path.stroke = optionalFlag(element.attr("stroke"));
    path.extrusionOK = optionalFlag(element.attr("extrusionOk"));
    return path;
}

bool isReadGeometryChild(std::string_view name) {
    return name == "pathLst" || name == "gdLst" || name == "avLst";
}

}  // namespace

std::optional<CustomGeometry> readCustomGeometry(const ReaderCore& reader, const Node& geometry,
                                                 std::string_view part) {
    if (!geometry) return std::nullopt;
    CustomGeometry result;
    result.guides = guides(geometry->child("gdLst"));
    result.adjustments = guides(geometry->child("avLst"));
    // One warning covers both lists, however many formulas they hold.
    if (!result.guides.empty() || !result.adjustments.empty()) {
        warnUninterpreted(reader, part, geometry->name(), "guide・adjustment式の評価は未対応です", geometryFeature);
    }
    if (const auto list = geometry->child("pathLst")) {
        for (const auto& element : list->named("path")) {
            Platform::checkCancellation();
            result.paths.push_back(path(reader, *element, part));
        }
    }
    for (const auto& child : geometry->children()) {
        // Children that no field covers are reported one by one and survive only in rawXML, so
        // that copy must be taken from the whole geometry node.
        if (!isReadGeometryChild(child->name())) {
            warnUninterpreted(reader, part, child->name(), "追加geometry情報を原本で保持します", geometryFeature);
        }
    }
    result.rawXML = geometry->xml();
    return result;
}

}  // namespace SlidePPTX
