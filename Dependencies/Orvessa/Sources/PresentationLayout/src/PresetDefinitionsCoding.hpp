#pragma once
// Reading the preset definitions file: the JSON form of its three records.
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

}  // namespace Orvessa::PresentationLayout
