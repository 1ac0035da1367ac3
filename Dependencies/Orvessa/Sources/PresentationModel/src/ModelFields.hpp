#pragma once
// The members of every record and the cases of every union of the layout
// model, each written once, in declaration order, under the names of their
// JSON keys. Encoding, decoding and member-wise comparisons derive from these lists.
#include <tuple>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include "Coding.hpp"

namespace Orvessa::PresentationModel::Coding {

// MARK: Geometry

template <>
struct Fields<LayoutPoint> {
    static constexpr auto list = std::tuple{field("x", &LayoutPoint::x), field("y", &LayoutPoint::y)};
};

template <>
struct Fields<LayoutSize> {
    static constexpr auto list = std::tuple{field("width", &LayoutSize::width), field("height", &LayoutSize::height)};
};

template <>
struct Fields<LayoutTransform> {
    static constexpr auto list = std::tuple{field("a", &LayoutTransform::a),   field("b", &LayoutTransform::b),
                                            field("c", &LayoutTransform::c),   field("d", &LayoutTransform::d),
                                            field("tx", &LayoutTransform::tx), field("ty", &LayoutTransform::ty)};
};

template <>
struct Fields<LayoutPathCommand::Move> {
    static constexpr auto list = std::tuple{field("_0", &LayoutPathCommand::Move::point)};
};
template <>
struct Fields<LayoutPathCommand::Line> {
    static constexpr auto list = std::tuple{field("_0", &LayoutPathCommand::Line::point)};
};
template <>
struct Fields<LayoutPathCommand::Quadratic> {
    static constexpr auto list = std::tuple{field("control", &LayoutPathCommand::Quadratic::control),
                                            field("end", &LayoutPathCommand::Quadratic::end)};
};
template <>
struct Fields<LayoutPathCommand::Cubic> {
    static constexpr auto list = std::tuple{field("control1", &LayoutPathCommand::Cubic::control1),
                                            field("control2", &LayoutPathCommand::Cubic::control2),
                                            field("end", &LayoutPathCommand::Cubic::end)};
};
template <>
struct Fields<LayoutPathCommand::Close> {
    static constexpr auto list = std::tuple{};
};
template <>
struct Cases<LayoutPathCommand> {
    static constexpr auto list =
        std::tuple{Case<LayoutPathCommand::Move>{"move"}, Case<LayoutPathCommand::Line>{"line"},
                   Case<LayoutPathCommand::Quadratic>{"quadratic"}, Case<LayoutPathCommand::Cubic>{"cubic"},
                   Case<LayoutPathCommand::Close>{"close"}};
};

template <>
struct Fields<LayoutPath> {
    static constexpr auto list =
        std::tuple{field("commands", &LayoutPath::commands), field("fill", &LayoutPath::fill),
                   field("stroke", &LayoutPath::stroke), field("fillRule", &LayoutPath::fillRule)};
};

// MARK: Paint

template <>
struct Fields<LayoutColor> {
    // The one member whose missing key is given a value: an opaque colour.
    static constexpr auto list =
        std::tuple{field("red", &LayoutColor::red), field("green", &LayoutColor::green),
                   field("blue", &LayoutColor::blue), field("alpha", &LayoutColor::alpha, 1.0)};
};

template <>
struct Fields<LayoutLineEnd> {
    static constexpr auto list = std::tuple{field("kind", &LayoutLineEnd::kind), field("width", &LayoutLineEnd::width),
                                            field("length", &LayoutLineEnd::length)};
};

template <>
struct Fields<LayoutStroke> {
    static constexpr auto list = std::tuple{
        field("color", &LayoutStroke::color),
        field("width", &LayoutStroke::width),
        field("dash", &LayoutStroke::dash),
        field("startArrow", &LayoutStroke::startArrow),
        field("endArrow", &LayoutStroke::endArrow),
        field("startDecoration", &LayoutStroke::startDecoration),
        field("endDecoration", &LayoutStroke::endDecoration),
        field("source", &LayoutStroke::source),
        field("cap", &LayoutStroke::cap),
        field("join", &LayoutStroke::join),
    };
};

template <>
struct Fields<LayoutGradientStop> {
    static constexpr auto list =
        std::tuple{field("position", &LayoutGradientStop::position), field("color", &LayoutGradientStop::color)};
};

template <>
struct Fields<LayoutGradient> {
    static constexpr auto list =
        std::tuple{field("stops", &LayoutGradient::stops), field("angle", &LayoutGradient::angle),
                   field("scaled", &LayoutGradient::scaled)};
};

template <>
struct Fields<LayoutShadow> {
    static constexpr auto list =
        std::tuple{field("offsetX", &LayoutShadow::offsetX), field("offsetY", &LayoutShadow::offsetY),
                   field("blur", &LayoutShadow::blur), field("color", &LayoutShadow::color)};
};

}  // namespace Orvessa::PresentationModel::Coding
