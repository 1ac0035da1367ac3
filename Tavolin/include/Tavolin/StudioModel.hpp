#pragma once
// The theme studio's saved brand themes.
#include <QObject>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <Themes/ThemeDesign.hpp>

namespace Tavolin {

class StudioModel : public QObject {
    Q_OBJECT

public:
    /// Designs live in "Theme Designs.json" in `folder` (the Application Support folder by default).
    explicit StudioModel(std::optional<std::filesystem::path> folder = std::nullopt, QObject* parent = nullptr);

    const std::vector<Themes::ThemeDesign>& designs() const { return designs_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    void setLastError(std::optional<std::string> message);

    /// Reads the saved designs; a missing file changes nothing, an unreadable
    /// one keeps the designs and reports why.
    void load();

Q_SIGNALS:
    void designsChanged();
    void lastErrorChanged();

private:
    std::optional<std::filesystem::path> folder_;
    std::vector<Themes::ThemeDesign> designs_;
    std::optional<std::string> lastError_;
};

}  // namespace Tavolin
