#pragma once
// A slide master read from a package, on demand and one part at a time (it is
// not held by Presentation): its shape tree, background, colour map, text
// styles and the layouts it lists. The path it was read under is fixed when
// the value is made.
#include <map>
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
#include <SlideCore/TextListStyle.hpp>

namespace SlideCore {

class SlideMasterPart {
    CanonicalText path_;

public:
    SlideMasterPart(CanonicalText partPath, CanonicalText masterName, std::optional<CanonicalText> theme,
                    std::vector<Element> shapes, std::optional<Fill> ownBackground,
                    std::optional<StyleReference> themeBackground, std::optional<ColorMap> mapping,
                    std::map<CanonicalText, TextListStyle> styles, std::vector<CanonicalText> layouts);

    /// e.g. "ppt/slideMasters/slideMaster1.xml"
    const CanonicalText& path() const noexcept { return path_; }

    CanonicalText name;  // empty when the markup has none
    std::optional<CanonicalText> themePath;
    std::vector<Element> elements;
    std::optional<Fill> background;
    std::optional<StyleReference> backgroundReference;
    std::optional<ColorMap> colorMap;  // e.g. tx1 to dk1
    /// "titleStyle", "bodyStyle", "otherStyle"; a style the master lacks has no entry.
    std::map<CanonicalText, TextListStyle> textStyles;
    std::vector<CanonicalText> layoutPaths;  // in the order of the master's layout list

    friend bool operator==(const SlideMasterPart&, const SlideMasterPart&) = default;
    /// Its JSON form's fields, the path among them.
    friend constexpr auto recordFields(std::type_identity<SlideMasterPart>);
};

/// A master part with the warnings made while reading that one part.
class SlideMasterReadResult {
public:
    SlideMasterReadResult(SlideMasterPart master, std::vector<SlideWarning> warnings)
        : master_(std::move(master)), warnings_(std::move(warnings)) {}

    const SlideMasterPart& master() const noexcept { return master_; }
    const std::vector<SlideWarning>& warnings() const noexcept { return warnings_; }
    /// One read-stage diagnostic per warning, in order; made anew on each call.
    std::vector<SlideDiagnostic> diagnostics() const;

private:
    SlideMasterPart master_;
    std::vector<SlideWarning> warnings_;
};

JSONValue encodeJSON(const SlideMasterPart& master);

/// "path", "name", "elements", "textStyles" and "layoutPaths" are required.
template <>
SlideMasterPart decodeJSON<SlideMasterPart>(const JSONValue& json);

}  // namespace SlideCore
