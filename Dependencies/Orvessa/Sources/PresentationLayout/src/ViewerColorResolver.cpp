/*
 * Resolves a stored colour to red, green, blue and alpha, or to nothing when that fails. A colour
 * is a hex value, a theme name or a base colour with transforms; names are followed recursively
 * through the colour map and the theme until a concrete colour is reached, and transforms are
 * applied in their stored order on the way back. Messages collect in one list that is returned
 * with the result. A message does not by itself mean failure, as a system colour's saved fallback
 * also leaves one.
 */
#include <Orvessa/PresentationLayout/ViewerColorResolver.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>

#include "DecimalPercentage.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using PresentationModel::LayoutColor;
using SlideCore::Color;
using SlideCore::ColorBase;
using SlideCore::ColorTransform;

// References deeper than this fall back, so a long or looping chain ends.
constexpr int maxDepth = 31;

struct HSL {
    double hue = 0;  // sixths of a turn, 0 <= hue < 6
    double saturation = 0;
    double lightness = 0;
};

HSL toHSL(const LayoutColor& color) {
    const double r = color.red, g = color.green, b = color.blue;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double diff = high - low;
    HSL hsl{0, 0, (high + low) / 2};
    // Greys have no hue, so hue and saturation stay 0. The test also avoids a division by zero,
    // including the one black and white would cause in the saturation.
    if (diff > 0) {
        double h = 0;
        if (r == high) {
            h = (g - b) / diff;
        } else if (g == high) {
            h = (b - r) / diff + 2;
        } else {
            h = (r - g) / diff + 4;
        }
        // Adding 6 before the remainder wraps negative hues: red 1, green 0, blue 0.5 gives h =
        // -0.5, stored as 5.5.
        hsl.hue = std::fmod(h + 6, 6.0);
        hsl.saturation = diff / (1 - std::fabs(2 * hsl.lightness - 1));
    }
    return hsl;
}

// Writes only the three colour channels, so the alpha already in color survives. Hue 6 wraps to 0,
// so 360 degrees gives the same red as 0. With hue 0, saturation 1 and lightness 0.25, chroma is
// 0.5 and m is 0, giving (0.5, 0, 0).
void fromHSL(const HSL& hsl, LayoutColor& color) {
    const double e = std::fmod(hsl.hue + 6, 6.0);
    const double chroma = (1 - std::fabs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double x = chroma * (1 - std::fabs(e - 2 * std::trunc(e / 2) - 1));
    std::array<double, 3> rgb{};
    if (e < 1) {
        rgb = {chroma, x, 0};
    } else if (e < 2) {
        rgb = {x, chroma, 0};
    } else if (e < 3) {
        rgb = {0, chroma, x};
    } else if (e < 4) {
        rgb = {0, x, chroma};
    } else if (e < 5) {
        rgb = {x, 0, chroma};
    } else {
        rgb = {chroma, 0, x};
    }
    const double m = hsl.lightness - chroma / 2;
    color.red = rgb[0] + m;
    color.green = rgb[1] + m;
    color.blue = rgb[2] + m;
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// Six characters read as one unsigned hexadecimal number (an optional "+" as
// the first character, as unsigned parsing allows).
std::optional<LayoutColor> hexColor(std::string_view hex) {
    if (hex.size() != 6) return std::nullopt;
    std::string_view digits = hex.front() == '+' ? hex.substr(1) : hex;
    if (digits.empty()) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return LayoutColor::fromHex(hex, 1);
}

double linearToSRGB(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// A transform's value as a fraction: "50%" and "50000" both give 0.5.
std::optional<double> transformValue(const ColorTransform& transform) {
    if (!InheritanceXML::isDrawing(transform.namespaceURI.str()) || !transform.value) return std::nullopt;
    return decimalPercentage(transform.value->str());
}

// The state of one resolve call. It holds references to the caller's maps and placeholder, so it
// must not outlive them.
class Evaluation {
public:
    Evaluation(const std::map<std::string, Color>& theme, const std::map<std::string, std::string>& colorMap,
               const std::optional<Color>& placeholder)
        : theme_(theme), colorMap_(colorMap), placeholder_(placeholder) {}

    std::vector<std::string> messages;

    // followed holds the names on the way to this colour and depth the number of references taken;
    // both grow only in reference().
    std::optional<LayoutColor> evaluate(const Color& color, const std::set<std::string>& followed, int depth) {
        if (depth > maxDepth) return fail("色参照が深すぎます。代替色を使います。");
        if (const auto* rgb = std::get_if<Color::RGB>(&color.payload)) return hex(rgb->hex.str());
        if (const auto* theme = std::get_if<Color::Theme>(&color.payload)) {
            return reference(theme->name.str(), followed, depth);
        }
        const auto& value = std::get<Color::Value>(color.payload).value;
        std::optional<LayoutColor> base = baseColor(value.base, followed, depth);
        if (!base) return std::nullopt;
        return transformed(*base, value.transforms);
    }

private:
    std::nullopt_t fail(std::string message) {
        messages.push_back(std::move(message));
        return std::nullopt;
    }

    std::optional<LayoutColor> hex(std::string_view text) {
        auto color = hexColor(text);
        if (!color) return fail("不正な色指定に代替色を使います。");
        return color;
    }

    std::optional<LayoutColor> baseColor(const ColorBase& base, const std::set<std::string>& followed, int depth) {
        if (const auto* srgb = std::get_if<ColorBase::SRGB>(&base.payload)) return hex(srgb->hex.str());
        if (const auto* scheme = std::get_if<ColorBase::Scheme>(&base.payload)) {
            return reference(scheme->name.str(), followed, depth);
        }
        if (const auto* system = std::get_if<ColorBase::System>(&base.payload)) {
            // The system colour itself is not looked up. Only the saved hex value is used, and
            // without a usable one the colour fails.
            std::optional<LayoutColor> fallback = system->fallback ? hexColor(system->fallback->str()) : std::nullopt;
            if (!fallback) return fail("システム色が未解決です。");
            messages.push_back("システム色は保存済みfallbackで近似します。");
            return fallback;
        }
        if (const auto* sc = std::get_if<ColorBase::SCRGB>(&base.payload)) {
            // Channels out of range are refused rather than clamped. The values are linear light,
            // so they are converted to sRGB to match the other bases.
            for (double c : {sc->red, sc->green, sc->blue}) {
                if (!std::isfinite(c) || c < 0 || c > 1) return fail("scRGB色が範囲外です。");
            }
            return LayoutColor{linearToSRGB(sc->red), linearToSRGB(sc->green), linearToSRGB(sc->blue), 1};
        }
        if (const auto* hsl = std::get_if<ColorBase::HSL>(&base.payload)) {
            const bool finite =
                std::isfinite(hsl->hue) && std::isfinite(hsl->saturation) && std::isfinite(hsl->luminance);
            if (!finite || hsl->hue < 0 || hsl->hue > 360 || hsl->saturation < 0 || hsl->saturation > 1 ||
                hsl->luminance < 0 || hsl->luminance > 1) {
                return fail("HSL色が範囲外です。");
            }
            LayoutColor color{0, 0, 0, 1};
            // Degrees become sixths of a turn: 120 gives 2, the hue of green.
            fromHSL({hsl->hue / 60, hsl->saturation, hsl->luminance}, color);
            return color;
        }
        return fail("この基本色の解決は未対応です。代替色を使います。");
    }

    std::optional<LayoutColor> reference(const std::string& name, const std::set<std::string>& followed, int depth) {
        const std::string unresolved = "テーマ色 " + name + " は未解決です。代替色を使います。";
        // The map is applied at each step, not just the first. If it sends "tx1" to "dk1", the
        // theme is searched for "dk1"; an unmapped name is searched as it is.
        auto mapped = colorMap_.find(name);
        const std::string target = mapped != colorMap_.end() ? mapped->second : name;
        const bool isPlaceholder = target == "phClr";
        const Color* next = nullptr;
        if (isPlaceholder) {
            if (placeholder_) next = &*placeholder_;
        } else if (auto entry = theme_.find(target); entry != theme_.end()) {
            next = &entry->second;
        }
        // A target already met on this path means a loop, such as two theme entries naming each
        // other. A placeholder colour that refers to phClr again is stopped the same way.
        if (followed.contains(target) || !next) return fail(unresolved);
        std::set<std::string> deeper = followed;
        deeper.insert(target);
        auto color = evaluate(*next, deeper, depth + 1);
        // Each level adds its own message, so a failure at the end of a chain reports the names
        // that led to it.
        if (!color) return fail(unresolved);
        return color;
    }

    std::optional<LayoutColor> transformed(LayoutColor color, const std::vector<ColorTransform>& transforms) {
        bool snap = false;
        for (const auto& transform : transforms) {
            const std::string& name = transform.name.str();
            auto value = transformValue(transform);
            // One unusable transform discards the whole colour, so a half-transformed one is not
            // returned.
            if (!value) return fail("不正または未対応の色変換: " + name);
            if (!apply(name, *value, color, snap)) return std::nullopt;
            // Clamping after each transform affects the next: alpha 1 with alphaOff 0.2 and then
            // alphaMod 0.5 gives 0.5, not 0.6.
            color.red = clamp01(color.red);
            color.green = clamp01(color.green);
            color.blue = clamp01(color.blue);
            color.alpha = clamp01(color.alpha);
        }
        if (snap) {
            // Rounds to 8-bit steps once, after the last transform. The small addend tips up
            // halves that the arithmetic left just below the mark: black with a tint of 0.5 gives
            // 127.5, stored as 128/255. Alpha is not rounded.
            for (double* c : {&color.red, &color.green, &color.blue}) *c = std::round(*c * 255 + 0.000000001) / 255;
        }
        return color;
    }

    // False after recording why the transform cannot be applied.
    bool apply(const std::string& name, double v, LayoutColor& color, bool& snap) {
        auto refuse = [this](const char* message) {
            messages.emplace_back(message);
            return false;
        };
        if (name == "alpha") {
            if (v < 0 || v > 1) return refuse("透明度が範囲外です。");
            color.alpha = v;
        } else if (name == "alphaMod") {
            if (v < 0) return refuse("透明度倍率が範囲外です。");
            color.alpha *= v;
        } else if (name == "alphaOff") {
            if (std::fabs(v) > 1) return refuse("透明度加算が範囲外です。");
            color.alpha += v;
        } else if (name == "tint" || name == "shade") {
            if (v < 0 || v > 1) return refuse("色変換が範囲外です。");
            // tint mixes with white and shade with black. A value of 1 keeps the colour, and 0
            // gives plain white or black.
            for (double* c : {&color.red, &color.green, &color.blue}) *c = name == "tint" ? *c * v + 1 - v : *c * v;
            snap = true;
        } else if (name == "lum" || name == "sat" || name == "lumMod" || name == "satMod" || name == "lumOff" ||
                   name == "satOff") {
            const bool isSet = name == "lum" || name == "sat";
            const bool isMod = name == "lumMod" || name == "satMod";
            if ((isSet && (v < 0 || v > 1)) || (isMod && v < 0)) return refuse("明度・彩度変換が範囲外です。");
            HSL hsl = toHSL(color);
            // target refers into hsl, so the assignment changes what fromHSL reads. A grey arrives
            // with hue 0, so sat or a positive satOff turns it towards red, while satMod leaves it
            // grey.
            double& target = name.starts_with("lum") ? hsl.lightness : hsl.saturation;
            target = clamp01(isSet ? v : isMod ? target * v : target + v);
            fromHSL(hsl, color);
            snap = true;
        } else {
            messages.push_back("色変換 " + name + " は未対応です。代替色を使います。");
            return false;
        }
        return true;
    }

    const std::map<std::string, Color>& theme_;
    const std::map<std::string, std::string>& colorMap_;
    const std::optional<Color>& placeholder_;
};

}  // namespace

ViewerColorResolver::Result ViewerColorResolver::resolve(const Color& color, const std::map<std::string, Color>& theme,
                                                         const std::map<std::string, std::string>& colorMap,
                                                         const std::optional<Color>& placeholder) {
    Evaluation evaluation(theme, colorMap, placeholder);
    auto resolved = evaluation.evaluate(color, {}, 0);
    return Result{resolved, std::move(evaluation.messages)};
}

}  // namespace Orvessa::PresentationLayout
