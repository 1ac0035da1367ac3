#pragma once
// One font that a presentation embeds, with the faces it names and where
// each face's data lies in the package.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <Themes/FontName.hpp>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

struct EmbeddedFont {
    enum class Style { regular, bold, italic, boldItalic };

    struct Face {
        Style style{};
        /// The part holding the face's data; absent when the package lacks it.
        std::optional<CanonicalText> partPath;
        /// The stored (compressed) size of that part; 0 without a part.
        std::int64_t bytes = 0;

        bool operator==(const Face&) const = default;
    };

    /// As written in the presentation part; empty when the entry gives none.
    Themes::FontName typeface;
    /// In the order regular, bold, italic, bold italic, each at most once.
    std::vector<Face> faces;

    std::int64_t totalBytes() const;
    /// True when some face names no part.
    bool hasMissingData() const;

    bool operator==(const EmbeddedFont&) const = default;
};

constexpr std::array<std::pair<EmbeddedFont::Style, std::string_view>, 4> enumerationCases(EmbeddedFont::Style) {
    return {{{EmbeddedFont::Style::regular, "regular"},
             {EmbeddedFont::Style::bold, "bold"},
             {EmbeddedFont::Style::italic, "italic"},
             {EmbeddedFont::Style::boldItalic, "boldItalic"}}};
}

constexpr auto recordFields(std::type_identity<EmbeddedFont::Face>) {
    return std::tuple{Field{"style", &EmbeddedFont::Face::style}, Field{"partPath", &EmbeddedFont::Face::partPath},
                      Field{"bytes", &EmbeddedFont::Face::bytes}};
}

constexpr auto recordFields(std::type_identity<EmbeddedFont>) {
    return std::tuple{Field{"typeface", &EmbeddedFont::typeface}, Field{"faces", &EmbeddedFont::faces}};
}

}  // namespace PresentationModel
