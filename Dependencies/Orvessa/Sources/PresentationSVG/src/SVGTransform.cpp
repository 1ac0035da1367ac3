/*
 * Reads a transform list into one matrix. `parse` scans a function name and its parenthesis,
 * `arguments` collects the numbers, and `function` turns both into a matrix that is multiplied
 * onto the result. One scanner is shared by reference, so each step continues where the last one
 * stopped.
 */
#include "SVGTransform.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationSVG/SVGImageError.hpp>

#include "SVGNumbers.hpp"

namespace Orvessa::PresentationSVG::SVGTransform {
namespace {

using PresentationModel::LayoutTransform;

constexpr double radiansPerDegree = 3.141592653589793 / 180;

bool isLetter(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// Expects the opening parenthesis to be consumed already and consumes the closing one. A seventh
// number is refused before it is read, as no function takes more than six.
std::vector<double> arguments(SVGNumbers& scanner) {
    std::vector<double> values;
    while (true) {
        scanner.separators();
        if (scanner.atEnd()) throw SVGImageError::invalidGeometry("transformの閉括弧");
        if (scanner.peek() == ')') break;
        if (values.size() == 6) throw SVGImageError::invalidGeometry("transformの引数数");
        values.push_back(scanner.number());
    }
    scanner.advance();
    return values;
}

LayoutTransform rotation(double degrees) {
    const double angle = degrees * radiansPerDegree;
    return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
}

/// The matrix of one function, or none for an unknown name or argument count.
std::optional<LayoutTransform> function(const std::string& name, const std::vector<double>& v) {
    const std::size_t n = v.size();
    if (name == "matrix" && n == 6) return LayoutTransform{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate" && (n == 1 || n == 2)) return LayoutTransform::translation(v[0], n == 2 ? v[1] : 0);
    if (name == "scale" && (n == 1 || n == 2)) return LayoutTransform::scale(v[0], n == 2 ? v[1] : v[0]);
    if (name == "rotate" && n == 1) return rotation(v[0]);
    // Rotation about a point moves the pivot to the origin, turns, and moves it back. With
    // rotate(90, 10, 0) the point (10, 0) stays in place.
    if (name == "rotate" && n == 3) {
        return LayoutTransform::translation(v[1], v[2])
            .multiplied(rotation(v[0]))
            .multiplied(LayoutTransform::translation(-v[1], -v[2]));
    }
    if (name == "skewX" && n == 1) return LayoutTransform{1, 0, std::tan(v[0] * radiansPerDegree), 1, 0, 0};
    if (name == "skewY" && n == 1) return LayoutTransform{1, std::tan(v[0] * radiansPerDegree), 0, 1, 0, 0};
    return std::nullopt;
}

bool isFinite(const LayoutTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

}  // namespace

// Empty text gives the identity. Each round consumes at least a parenthesis or throws, so the loop
// ends.
LayoutTransform parse(std::string_view text) {
    SVGNumbers scanner(text);
    LayoutTransform result = LayoutTransform::identity;
    scanner.separators();
    while (!scanner.atEnd()) {
        std::string name;
        while (!scanner.atEnd() && isLetter(scanner.peek())) {
            name += scanner.peek();
            scanner.advance();
        }
        scanner.separators();
        if (scanner.atEnd() || scanner.peek() != '(') throw SVGImageError::invalidGeometry("transformの関数");
        scanner.advance();
        const std::optional<LayoutTransform> matrix = function(name, arguments(scanner));
        if (!matrix) throw SVGImageError::invalidGeometry("transform " + name);
        result = result.multiplied(*matrix);
        // Finite arguments can overflow once combined: scale(1e200) twice exceeds the range of a
        // double.
        if (!isFinite(result)) throw SVGImageError::invalidGeometry("transform上限");
        scanner.separators();
    }
    return result;
}

}  // namespace Orvessa::PresentationSVG::SVGTransform
