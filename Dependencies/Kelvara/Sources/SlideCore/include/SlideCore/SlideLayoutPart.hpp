#pragma once
// A slide layout read from a package, on demand and one part at a time (it is
// not held by Presentation): its shape tree, background, colour-map override
// and the links to its master and theme override. The path it was read under
// is fixed when the value is made; a changed path means a new part value.
#include <optional>
#include <type_traits>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/ElementEffects.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {

class SlideLayoutPart {
    CanonicalText path_;

public:
    SlideLayoutPart(CanonicalText partPath, CanonicalText layoutName, std::optional<CanonicalText> master,
                    std::optional<CanonicalText> themeOverride, std::vector<Element> shapes,
                    std::optional<Fill> ownBackground, std::optional<StyleReference> themeBackground,
                    std::optional<ColorMap> colorMapping, std::optional<bool> keepsMasterMapping,
                    std::optional<bool> showsMasterShapes, std::optional<CanonicalText> type);

    /// e.g. "ppt/slideLayouts/slideLayout1.xml"
    const CanonicalText& path() const noexcept { return path_; }

    CanonicalText name;  // empty when the markup has none
    std::optional<CanonicalText> masterPath;
    std::optional<CanonicalText> themeOverridePath;
    std::vector<Element> elements;
    std::optional<Fill> background;
    std::optional<StyleReference> backgroundReference;  // into the theme's background fills
    std::optional<ColorMap> colorMapOverride;           // e.g. bg1 to lt1
    /// true: keep the master's mapping; false: the layout overrides; absent:
    /// the layout says nothing.
    std::optional<bool> usesMasterColorMapping;
    std::optional<bool> showMasterShapes;
    std::optional<CanonicalText> layoutType;  // e.g. "blank"

    friend bool operator==(const SlideLayoutPart&, const SlideLayoutPart&) = default;
    /// Its JSON form's fields, the path among them.
    friend constexpr auto recordFields(std::type_identity<SlideLayoutPart>);
};

/// A layout part with the warnings made while reading that one part.
class SlideLayoutReadResult {
public:
    SlideLayoutReadResult(SlideLayoutPart layout, std::vector<SlideWarning> warnings)
        : layout_(std::move(layout)), warnings_(std::move(warnings)) {}

    const SlideLayoutPart& layout() const noexcept { return layout_; }
    const std::vector<SlideWarning>& warnings() const noexcept { return warnings_; }
    /// One read-stage diagnostic per warning, in order; made anew on each call.
    std::vector<SlideDiagnostic> diagnostics() const;

private:
    SlideLayoutPart layout_;
    std::vector<SlideWarning> warnings_;
};

JSONValue encodeJSON(const SlideLayoutPart& layout);

/// "path", "name" and "elements" are required.
template <>
SlideLayoutPart decodeJSON<SlideLayoutPart>(const JSONValue& json);

}  // namespace SlideCore
