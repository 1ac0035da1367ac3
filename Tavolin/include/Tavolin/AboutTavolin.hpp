#pragma once
// What the About box says: the version, a line on what the app does, and the
// libraries the app and its preview program are built on, with their licences.
#include <array>
#include <string>
#include <string_view>

namespace Tavolin {

struct LibraryCredit {
    std::string_view name;
    std::string_view licence;
};

struct AboutTavolin {
    static constexpr std::string_view title = "About Tavolin";
    static constexpr std::string_view summary =
        "Inspects PowerPoint decks, templates and Office themes, and saves repaired copies beside the untouched "
        "originals.";
    static constexpr std::array<LibraryCredit, 12> libraries = {{
        {"Qt 6", "LGPL-3.0"},
        {"ICU", "Unicode License"},
        {"zlib", "zlib License"},
        {"Expat", "MIT"},
        {"OpenSSL libcrypto", "Apache-2.0"},
        {"JSON for Modern C++ (nlohmann-json)", "MIT"},
        {"Fontconfig", "MIT-style (Fontconfig License)"},
        {"FreeType", "FreeType License"},
        {"HarfBuzz", "MIT"},
        {"Cairo", "LGPL-2.1 or MPL-1.1"},
        {"libpng", "libpng License"},
        {"libjpeg-turbo", "IJG License and BSD-3-Clause"},
    }};
    /// The icons the app bundles for desktops without an icon theme.
    static constexpr LibraryCredit icons = {"Tango icon library", "public domain"};

    /// The app's version, as the build names it.
    static std::string version();
    /// The libraries and the icons, one "name: licence" line each.
    static std::string creditLines();
};

}  // namespace Tavolin
