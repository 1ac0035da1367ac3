#pragma once
// The user's defaults: the app's QSettings ("~/.config/Tavolin/Tavolin.conf" once the
// application is named), or a file of their own that tests give.
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace Tavolin {

inline std::unique_ptr<QSettings> openUserDefaults(const std::optional<QString>& file) {
    if (file) return std::make_unique<QSettings>(*file, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

}  // namespace Tavolin
