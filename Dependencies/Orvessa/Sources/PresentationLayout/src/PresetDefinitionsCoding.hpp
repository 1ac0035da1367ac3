#pragma once
// Reading the preset definitions file: the JSON form of its three records,
// and an index of where each preset's text lies, for decoding presets one at a
// time as they are first used.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>

namespace Orvessa::PresentationLayout {

/// The file's two members. Throws PresentationModel::JSONDecodingError for
/// text that is not JSON or not of the file's form.
struct PresetDefinitionsFile {
    std::string sourceSHA256;
    DrawingPresetDefinitions::Shapes shapes;

    static PresetDefinitionsFile decode(std::string_view text);
};

/// The file's edition and, for each preset, the span of its definition's text.
struct PresetDefinitionsIndex {
    struct Span {
        std::size_t start = 0;
        std::size_t length = 0;
    };

    std::string sourceSHA256;
    std::map<std::string, Span, std::less<>> spans;

    /// Finds the members without decoding the definitions. Nothing for text of
    /// any other shape (including escaped names), which is left to decode().
    static std::optional<PresetDefinitionsIndex> scan(std::string_view text);
};

/// One preset's definition from its text. Throws PresentationModel::JSONDecodingError.
DrawingPresetDefinitions::Definition decodePresetDefinition(std::string_view text);

}  // namespace Orvessa::PresentationLayout
