#pragma once
// Finding the layout module's resource bundle: the folder
// "OrvessaLab_PresentationLayout.bundle" beside the running executable (a
// build, or an install that keeps it there), else in the install's share
// folder. Looked up once per run.
#include <filesystem>
#include <optional>

namespace Orvessa::PresentationLayout {

/// The bundle folder, or nothing when no candidate holds it.
const std::optional<std::filesystem::path>& presentationLayoutBundle();

}  // namespace Orvessa::PresentationLayout
