#pragma once
// The desktop's file manager and other applications, as far as the app needs
// them: reveal a file, find the application that opens presentations under a
// given identity, and open a file with it. None of them reports a result.
#include <QString>

#include <filesystem>
#include <optional>

namespace TavolinWidgets {

/// Shows the file selected in the file manager (FileManager1 on the session
/// bus), else opens its folder.
void revealInFileManager(const std::filesystem::path& file);

/// The installed application with that identity (a desktop entry id such as
/// "org.example.Viewer"); absent when none is installed.
std::optional<std::filesystem::path> applicationFor(const QString& identity);

/// Starts `application` (a desktop entry) on `file`.
void openWithApplication(const std::filesystem::path& file, const std::filesystem::path& application);

}  // namespace TavolinWidgets
