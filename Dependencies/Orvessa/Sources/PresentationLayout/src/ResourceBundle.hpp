#pragma once
// Finding the layout module's resource bundle: the folder
// "OrvessaLab_PresentationLayout.bundle" beside the running executable (a
// build, or an install that keeps it there), else in the install's share
// folder. Looked up once per run.
#include <filesystem>
#include <optional>
#include <vector>

namespace Orvessa::PresentationLayout {

/// The bundle folder, or nothing when no candidate holds it.
const std::optional<std::filesystem::path>& presentationLayoutBundle();

/// The bundle folder inside the first of `folders` that holds one; folders
/// that do not exist are skipped.
std::optional<std::filesystem::path> findBundle(const std::vector<std::filesystem::path>& folders);

}  // namespace Orvessa::PresentationLayout
