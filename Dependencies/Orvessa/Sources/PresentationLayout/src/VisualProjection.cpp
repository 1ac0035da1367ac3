/*
 * Turns colours, fills, line styles and shadows into the values a layout node carries. Colours go
 * through the slide's resolver, whose messages become warnings on the build context. Fills are
 * split between two functions, one answering for solid fills and the other for gradients, and each
 * returns nothing for the other's kind. Input that is out of range or unsupported is replaced by a
 * default, approximated or dropped, with a warning instead of an error.
 */
#include "VisualProjection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Numbers.hpp>
#include <SlideCore/SlideError.hpp>

namespace Orvessa::PresentationLayout {

namespace {

using SlideCore::Stroke;

// Dash patterns as multiples of the line width, in the order of Stroke::Dash.
const std::vector<double>& dashPattern(Stroke::Dash dash) {
    // The enumerator's value is the index, so rows and enumerators must stay in step when a dash
    // kind is added. The table is static because callers receive a reference to a row.
    static const std::vector<std::vector<double>> patterns = {
        {},                  // solid
        {1, 3},              // dot
        {4, 3},              // dash
        {8, 3},              // lgDash
        {4, 3, 1, 3},        // dashDot
        {8, 3, 1, 3},        // lgDashDot
        {8, 3, 1, 3, 1, 3},  // lgDashDotDot
        {3, 1},              // sysDash
        {1, 1},              // sysDot
        {3, 1, 1, 1},        // sysDashDot
        {3, 1, 1, 1, 1, 1},  // sysDashDotDot
    };
    return patterns[static_cast<std::size_t>(dash)];
}

// A missing or unknown size counts as the middle one, 3.
double lineEndSize(const std::optional<std::string>& text) {
    if (text == "sm") return 2;
    if (text == "lg") return 5;
    return 3;
}

PM::LayoutLineEnd lineEnd(SlideCore::Arrowhead arrowhead, const std::optional<std::string>& width,
                          const std::optional<std::string>& length) {
    // The two enums are matched by name, and an arrowhead without a counterpart becomes none.
    auto kind = Platform::fromString<PM::LayoutLineEndKind>(Platform::toString(arrowhead));
    return {kind.value_or(PM::LayoutLineEndKind::none), lineEndSize(width), lineEndSize(length)};
}

// An unset or unknown cap stays unset, which keeps "not stated" distinct from flat.
std::optional<PM::LayoutLineCap> lineCap(const std::optional<std::string>& text) {
    if (text == "flat") return PM::LayoutLineCap::flat;
    if (text == "rnd") return PM::LayoutLineCap::round;
    if (text == "sq") return PM::LayoutLineCap::square;
    return std::nullopt;
}

std::optional<PM::LayoutLineJoin> lineJoin(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return Platform::fromString<PM::LayoutLineJoin>(*text);
}

// What the tile rectangle of a gradient's XML says, when it says anything.
enum class TileRect { absentOrZero, offset, unreadable };

// Parse failures of every kind (malformed, declared types, over the limits)
// read as unreadable; cancellation passes through.
TileRect tileRect(const std::string& xml) {
    constexpr std::size_t maxGradientXMLBytes = 1048576;
    // The size is tested before parsing, so oversized input costs no parsing work.
    if (xml.size() > maxGradientXMLBytes) return TileRect::unreadable;
    std::shared_ptr<const InheritanceXML> root;
    try {
        root = InheritanceXML::parse(xml, "gradient");
    } catch (const SlideCore::SlideError&) {
        return TileRect::unreadable;
    } catch (const PM::LayoutError&) {
        return TileRect::unreadable;
    }
    if (!InheritanceXML::isDrawing(root->namespaceURI)) return TileRect::unreadable;
    const auto tile = std::find_if(root->children.begin(), root->children.end(),
                                   [](const InheritanceXML& child) { return child.isDrawingElement("tileRect"); });
    if (tile == root->children.end()) return TileRect::absentOrZero;
    for (const char* side : {"l", "t", "r", "b"}) {
        const std::string* value = tile->attr(side);
        if (!value) continue;
        std::string_view text = *value;
        if (text.ends_with('%')) text.remove_suffix(1);
        // A missing side counts as 0, and so does "0%" once its sign is cut. Text that does not
        // parse as a number compares unequal to 0, so it reads as an offset and not as unreadable.
        if (Platform::parseDouble(text) != std::optional<double>(0)) return TileRect::offset;
    }
    return TileRect::absentOrZero;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

// The fallback is used only when resolving fails. Messages are passed on either way, since a
// colour that was merely approximated can have some too.
PM::LayoutColor layoutColor(BuildContext& context, const SlideCore::Color& color, PM::LayoutColor fallback,
                            const std::optional<std::string>& id) {
    auto resolved = context.slide.colors.resolve(color);
    for (auto& message : resolved.messages) context.warn("layout.color", std::move(message), id);
    return resolved.color.value_or(fallback);
}

std::optional<PM::LayoutColor> solidFillColor(BuildContext& context, const std::optional<SlideCore::Fill>& fill,
                                              PM::LayoutColor fallback, const std::optional<std::string>& id) {
    if (!fill) return std::nullopt;
    if (const auto* solid = std::get_if<SlideCore::Fill::Solid>(&fill->payload)) {
        return layoutColor(context, solid->color, fallback, id);
    }
    // Other kinds, gradients among them, return nothing without a warning here; layoutGradient
    // handles gradients and reports on them itself.
    if (std::holds_alternative<SlideCore::Fill::Pattern>(fill->payload) ||
        std::holds_alternative<SlideCore::Fill::Picture>(fill->payload)) {
        context.warn("layout.fill", "パターン・画像の塗りは未対応です。背景は白、要素は透明で代替します。", id);
    }
    return std::nullopt;
}

std::optional<PM::LayoutStroke> layoutStroke(BuildContext& context, const std::optional<SlideCore::Stroke>& source,
                                             const std::string& id) {
    if (!source) return std::nullopt;
    double width = source->width;
    // A width of 0 is valid and is kept.
    if (!std::isfinite(width) || width < 0 || width > 100000) {
        context.warn("layout.stroke", "線幅が不正または上限外のため1 ptを使います。", id);
        width = 1;
    }
    const std::vector<double>& pattern = dashPattern(source->dash);
    auto formatting = context.slide.lineFormatting.find(id);
    // Supplies default formatting for an element with no entry. line may refer to it, so it must
    // live as long as line does.
    const InheritedLineFormatting none;
    const InheritedLineFormatting& line = formatting != context.slide.lineFormatting.end() ? formatting->second : none;
    if (source->startArrow != SlideCore::Arrowhead::none || source->endArrow != SlideCore::Arrowhead::none) {
        context.warn("layout.arrow", "線端の形状を保持し、矢印の寸法と軸線の接合は線幅に基づいて近似します。", id);
    }
    PM::LayoutStroke result;
    result.color = layoutColor(context, source->color, PM::LayoutColor::black, id);
    result.width = width;
    // Dash lengths follow the line width: width 2 with the pattern {4, 3} gives 8 and 6. The floor
    // of 0.01 keeps the lengths above zero for a line of width 0.
    for (double length : pattern) result.dash.push_back(length * std::max(width, 0.01));
    result.startArrow = source->startArrow != SlideCore::Arrowhead::none;
    result.endArrow = source->endArrow != SlideCore::Arrowhead::none;
    result.startDecoration = lineEnd(source->startArrow, line.startWidth, line.startLength);
    result.endDecoration = lineEnd(source->endArrow, line.endWidth, line.endLength);
    result.cap = lineCap(line.cap);
    result.join = lineJoin(line.join);
    return result;
}

std::optional<PM::LayoutGradient> layoutGradient(BuildContext& context, const std::optional<SlideCore::Fill>& fill,
                                                 const std::optional<std::string>& id) {
    if (!fill) return std::nullopt;
    const auto* source = std::get_if<SlideCore::Fill::Gradient>(&fill->payload);
    if (!source) return std::nullopt;
    const SlideCore::GradientFill& g = source->gradient;
    // A plain text search comes first, so the XML is parsed only if the word occurs at all. A tile
    // rectangle whose offsets are all zero lets the gradient go on.
    if (g.rawXML.str().find("tileRect") != std::string::npos) {
        switch (tileRect(g.rawXML.str())) {
            case TileRect::unreadable:
                context.warn("layout.fill", "グラデーションのtileRect情報を解析できません。", id);
                return std::nullopt;
            case TileRect::offset:
                context.warn("layout.fill", "グラデーションのtileRectによる配置調整は未対応です。", id);
                return std::nullopt;
            case TileRect::absentOrZero:
                break;
        }
    }
    // An unset rotateWithShape does not equal false, so it passes.
    if (g.path || (g.flip && g.flip->str() != "none") || g.rotateWithShape == false) {
        context.warn("layout.fill",
                     "経路・反復・図形と独立した回転のグラデーションは未対応です。背景は白、要素は透明で代替します。",
                     id);
        return std::nullopt;
    }
    const double angle = g.angle.value_or(0);
    // There must be 1 to 256 stops, with each position finite and within 0 to 1. One bad stop
    // drops the whole gradient.
    const bool stopsUsable =
        !g.stops.empty() && g.stops.size() <= 256 && std::all_of(g.stops.begin(), g.stops.end(), [](const auto& stop) {
            return std::isfinite(stop.position) && stop.position >= 0 && stop.position <= 1;
        });
    if (!std::isfinite(angle) || !stopsUsable) {
        context.warn("layout.fill", "グラデーションの角度・色位置・色数が不正または上限外です。", id);
        return std::nullopt;
    }
    std::vector<SlideCore::GradientStop> stops = g.stops;
    // The sort is stable because two stops at the same position form a hard edge, and swapping
    // them would reverse its sides.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    PM::LayoutGradient result;
    for (const auto& stop : stops) {
        result.stops.push_back({stop.position, layoutColor(context, stop.color, PM::LayoutColor::black, id)});
    }
    // An angle of 450 becomes 90. fmod keeps the sign, so -90 stays -90.
    result.angle = std::fmod(angle, 360.0);
    result.scaled = g.scaled.value_or(false);
    return result;
}

std::optional<PM::LayoutShadow> layoutShadow(BuildContext& context,
                                             const std::optional<SlideCore::ElementEffects>& effects,
                                             const PM::LayoutTransform& transform, const std::string& id) {
    if (!effects) return std::nullopt;
    const std::string unresolvedReference = "テーマ効果の参照が未解決です。";
    std::vector<SlideCore::VisualEffect> list;
    // A direct list replaces the theme reference even when it is empty.
    if (effects->direct) {
        list = *effects->direct;
    } else if (effects->reference) {
        // Theme effect styles are counted from 1, so index 3 reads element 2. Index 0 means no
        // effect and passes without a warning.
        const auto& index = effects->reference->index;
        if (!index || *index < 0) {
            context.warn("layout.effects", unresolvedReference, id);
        } else if (*index >= 1) {
            const auto n = static_cast<std::uint64_t>(*index);
            if (!context.slide.theme || !context.slide.theme->effectStyles ||
                context.slide.theme->effectStyles->size() < n) {
                context.warn("layout.effects", unresolvedReference, id);
            } else if (const auto& style = (*context.slide.theme->effectStyles)[n - 1]; style.direct) {
                list = *style.direct;
            }
        }
    }
    // The reference's colour is given to the resolver as the placeholder, whether the effects came
    // from the theme or from the direct list.
    const std::optional<SlideCore::Color> placeholder =
        effects->reference ? effects->reference->color : std::optional<SlideCore::Color>();

    std::optional<PM::LayoutShadow> taken;
    for (const auto& effect : list) {
        const auto* outer = std::get_if<SlideCore::VisualEffect::Shadow>(&effect.payload);
        if (!outer) {
            context.warn("layout.effects", "外側の影以外の効果は未対応です。", id);
            continue;
        }
        // taken is set only at the end of a successful pass, so a shadow rejected by the checks
        // below leaves room for a later one.
        if (taken) {
            context.warn("layout.effects", "複数の影は最初の外側の影で近似します。", id);
            continue;
        }
        const SlideCore::OuterShadow& s = outer->shadow;
        const double distance = s.distance.value_or(0);
        const double blur = s.blurRadius.value_or(0);
        const double direction = s.direction.value_or(0);
        if (!std::isfinite(distance) || !std::isfinite(blur) || !std::isfinite(direction) || distance < 0 ||
            distance > 100000 || blur < 0 || blur > 1000) {
            context.warn("layout.effects", "影の距離・方向・ぼかしが不正です。", id);
            continue;
        }
        if ((s.scaleX && *s.scaleX != 1) || (s.scaleY && *s.scaleY != 1) || (s.skewX && *s.skewX != 0) ||
            (s.skewY && *s.skewY != 0)) {
            context.warn("layout.shadowApproximation", "影の拡大・傾斜は未対応です。通常の外側の影で近似します。", id);
        }
        const SlideCore::Color color = s.color.value_or(SlideCore::Color::black);
        auto resolved = context.slide.colors.resolve(color, placeholder);
        for (auto& message : resolved.messages) context.warn("layout.effects", std::move(message), id);
        const PM::LayoutColor shadowColor = resolved.color.value_or(PM::LayoutColor::black);
        // The direction is in degrees: distance 4 gives (4, 0) at 0 and (0, 4) at 90.
        double dx = distance * std::cos(radians(direction));
        double dy = distance * std::sin(radians(direction));
        // Unless told otherwise, the shadow turns with the shape. Only a to d of the transform
        // apply, since an offset is a direction and must not be moved. A quarter turn (a 0, b 1, c
        // -1, d 0) takes (4, 0) to (0, 4). x keeps the old dx, which is overwritten before dy
        // needs it.
        if (s.rotateWithShape.value_or(true)) {
            const double x = dx;
            dx = transform.a * x + transform.c * dy;
            dy = transform.b * x + transform.d * dy;
        }
        // The limits are tested again here because a large scale in the transform can push a valid
        // distance out of bounds.
        if (std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) <= 1000000 && std::fabs(dy) <= 1000000) {
            context.warn("layout.shadowApproximation", "外側の影のぼかしはCore Graphicsで近似します。", id);
            taken = PM::LayoutShadow{dx, dy, blur, shadowColor};
        } else {
            context.warn("layout.effects", "変換後の影の距離が不正または上限外です。", id);
        }
    }
    return taken;
}

}  // namespace Orvessa::PresentationLayout
