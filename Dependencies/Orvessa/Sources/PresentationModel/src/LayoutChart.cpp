/*
 * Defines equality of the chart types by walking each type's field table and comparing field by
 * field. Texts are compared by canonical equivalence and other fields with their own ==.
 */
#include "Orvessa/PresentationModel/LayoutChart.hpp"

#include <Platform/Text.hpp>

#include "ModelFields.hpp"

namespace Orvessa::PresentationModel {
namespace {

// Chart texts come from the chart part as written; the same label in composed
// and decomposed form is the same label.
bool sameMember(const std::string& a, const std::string& b) {
    return Platform::canonicallyEqual(a, b);
}

// Two absent texts are equal and an absent text differs from an empty one; b is dereferenced only
// when both hold a value.
bool sameMember(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a || Platform::canonicallyEqual(*a, *b));
}

// For strings and optional strings, overload resolution prefers the two plain functions above to
// this template.
template <class T>
bool sameMember(const T& a, const T& b) {
    return a == b;
}

template <class T>
bool sameMembers(const T& a, const T& b) {
    // The lambda is needed because an overload set cannot be passed as an argument by its name.
    return Platform::sameFields(a, b, [](const auto& x, const auto& y) { return sameMember(x, y); });
}

}  // namespace

bool operator==(const LayoutChartAxisStyle& a, const LayoutChartAxisStyle& b) {
    return sameMembers(a, b);
}

bool operator==(const LayoutChartMarker& a, const LayoutChartMarker& b) {
    return sameMembers(a, b);
}

bool operator==(const LayoutChartDataLabels& a, const LayoutChartDataLabels& b) {
    return sameMembers(a, b);
}

bool operator==(const LayoutChartPoint& a, const LayoutChartPoint& b) {
    return sameMembers(a, b);
}

bool operator==(const LayoutChartSeries& a, const LayoutChartSeries& b) {
    return sameMembers(a, b);
}

bool operator==(const LayoutChart& a, const LayoutChart& b) {
    return sameMembers(a, b);
}

}  // namespace Orvessa::PresentationModel
