#pragma once
// What a repair plan will do, before anything is saved: per typography rule
// the parts it changes and how many values, per theme part the slots whose
// text changes, and the kinds of content a preview reports as excluded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <Themes/FontName.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/ThemeColor.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeColorSlot.hpp>
#include <Themes/ThemeFontRole.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>
#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/RepairRule.hpp>

namespace PresentationModel {

struct RepairSite {
    /// The whole part where the rule changes text.
    PresentationLocation location;
    /// How many values the rule changes there.
    std::int64_t count = 0;

    bool operator==(const RepairSite&) const = default;
};

struct RepairEffect {
    RepairRule rule;
    /// The parts where the rule changes something; may be empty.
    std::vector<RepairSite> sites;

    /// The number of values the rule changes: the sum of the sites' counts.
    std::int64_t total() const;

    bool operator==(const RepairEffect&) const = default;
};

enum class RepairExclusion { themeDefinition, chartStyleParts, bulletFonts };

constexpr std::array<std::pair<RepairExclusion, std::string_view>, 3> enumerationCases(RepairExclusion) {
    return {{{RepairExclusion::themeDefinition, "themeDefinition"},
             {RepairExclusion::chartStyleParts, "chartStyleParts"},
             {RepairExclusion::bulletFonts, "bulletFonts"}}};
}

struct ThemeSlotChange {
    struct Slot {
        /// One script typeface of the major or minor font.
        struct Font {
            Themes::ThemeFontRole role{};
            Themes::FontScript script{};

            bool operator==(const Font&) const = default;
        };
        /// A supplemental font entry, named by its script tag text (for example "Jpan").
        struct Supplemental {
            Themes::ThemeFontRole role{};
            CanonicalText scriptTag;

            bool operator==(const Supplemental&) const = default;
        };

        /// Cases in declaration order: font, supplemental, color.
        std::variant<Font, Supplemental, Themes::ThemeColorSlot> value;

        static Slot font(Themes::ThemeFontRole role, Themes::FontScript script) { return {Font{role, script}}; }
        static Slot supplemental(Themes::ThemeFontRole role, CanonicalText scriptTag) {
            return {Supplemental{role, std::move(scriptTag)}};
        }
        static Slot color(Themes::ThemeColorSlot slot) { return {slot}; }

        bool operator==(const Slot&) const = default;
    };

    Slot slot;
    CanonicalText before;
    CanonicalText after;

    /// The text of a font slot: the typeface name, empty when there is none.
    static std::string fontText(const std::optional<Themes::FontName>& face);
    /// The text of a color slot: six upper-case hexadecimal digits for an RGB
    /// color; for a system color its name, followed by " (", the fallback's
    /// digits and ")" when it has a fallback.
    static std::string colorText(const Themes::ThemeColor& color);

    bool operator==(const ThemeSlotChange&) const = default;
};

/// The font slots whose text differs, in the order major latin, eastAsian,
/// complexScript, then the same for minor.
std::vector<ThemeSlotChange> fontSlotChanges(const Themes::ThemeFontScheme& before,
                                             const Themes::ThemeFontScheme& after);
/// The color slots whose text differs, in slot declaration order.
std::vector<ThemeSlotChange> colorSlotChanges(const Themes::ThemeColorScheme& before,
                                              const Themes::ThemeColorScheme& after);

struct ThemeEffect {
    /// The slide master whose theme part changes, from 1.
    std::int64_t masterIndex = 0;
    /// The other masters that use the same theme part, in master order.
    std::vector<std::int64_t> alsoAffectsMasters;
    /// The slots whose text changes; may be empty.
    std::vector<ThemeSlotChange> slots;

    bool operator==(const ThemeEffect&) const = default;
};

constexpr auto recordFields(std::type_identity<RepairSite>) {
    return std::tuple{Field{"location", &RepairSite::location}, Field{"count", &RepairSite::count}};
}

constexpr auto recordFields(std::type_identity<RepairEffect>) {
    return std::tuple{Field{"rule", &RepairEffect::rule}, Field{"sites", &RepairEffect::sites}};
}

constexpr auto recordFields(std::type_identity<ThemeSlotChange>) {
    return std::tuple{Field{"slot", &ThemeSlotChange::slot}, Field{"before", &ThemeSlotChange::before},
                      Field{"after", &ThemeSlotChange::after}};
}

constexpr auto recordFields(std::type_identity<ThemeEffect>) {
    return std::tuple{Field{"masterIndex", &ThemeEffect::masterIndex},
                      Field{"alsoAffectsMasters", &ThemeEffect::alsoAffectsMasters},
                      Field{"slots", &ThemeEffect::slots}};
}

constexpr auto caseFields(std::type_identity<ThemeSlotChange::Slot::Font>) {
    return std::tuple{Field{"role", &ThemeSlotChange::Slot::Font::role},
                      Field{"script", &ThemeSlotChange::Slot::Font::script}};
}

constexpr auto caseFields(std::type_identity<ThemeSlotChange::Slot::Supplemental>) {
    return std::tuple{Field{"_0", &ThemeSlotChange::Slot::Supplemental::role},
                      Field{"_1", &ThemeSlotChange::Slot::Supplemental::scriptTag}};
}

constexpr auto variantCases(std::type_identity<ThemeSlotChange::Slot>) {
    return std::array<std::string_view, 3>{"font", "supplemental", "color"};
}

}  // namespace PresentationModel
