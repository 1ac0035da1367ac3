/*
 * Builds small, predictable designs and brings a library model into a connected state with known
 * content. Font faces go into a design, whose scheme identifiers derive from its own, so a test
 * can tell them from those of a library scheme. Connecting must finish before anything is saved,
 * and both steps wait for their callbacks.
 */
#pragma once
// Brand themes and a connected theme library for the studio's tests.
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Themes/ThemeDesign.hpp>

#include "../TestEnvironment.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace StudioSamples {

// A face that is not given stays unset instead of becoming an empty name. The Japanese face is
// stored under the script tag Jpan among the supplemental fonts.
inline Themes::ThemeFontSet faces(std::optional<std::string> latin, std::optional<std::string> japanese = {}) {
    Themes::ThemeFontSet set;
    if (latin) set.latin = Themes::FontName(*latin);
    if (japanese) set.supplemental[Themes::ScriptTag("Jpan")] = Themes::FontName(*japanese);
    return set;
}

inline Themes::ThemeDesign design(const std::string& id, const std::string& name,
                                  Themes::ThemeFontSet headings = faces("Arial")) {
    // Identifier "1" gives the schemes C-1 and F-1, and both take the design's name. The body font
    // is Georgia, so it differs from the default heading font.
    auto colors = Tavolin::defaultColorScheme();
    colors.setID(Themes::ThemeID("C-" + id));
    colors.setName(name);
    return {Themes::ThemeID(id), name,         {Themes::ThemeID("F-" + id), name, headings, faces("Georgia")},
            std::move(colors),   std::nullopt, std::nullopt};
}

/// Connects the model to `folder` and stores one font scheme and one colour scheme there.
inline void connectLibrary(Tavolin::LibraryModel& model, const std::filesystem::path& folder,
                           const Themes::ThemeFontScheme& fonts, const Themes::ThemeColorScheme& colors) {
    bool attached = false;
    model.attach(folder, [&] { attached = true; });
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(TavolinTesting::waitUntil([&] { return attached; }));
    int saved = 0;
    model.saveFontScheme(fonts, fonts.name, [&](auto) { ++saved; });
    model.saveColorScheme(colors, colors.name(), [&](auto) { ++saved; });
    // The counter rises with each callback whatever its result, so the sizes are checked
    // afterwards to prove that both schemes arrived.
    ASSERT_TRUE(TavolinTesting::waitUntil([&] { return saved == 2; }));
    ASSERT_EQ(model.fontSchemes().size(), 1u);
    ASSERT_EQ(model.colorSchemes().size(), 1u);
}

}  // namespace StudioSamples
