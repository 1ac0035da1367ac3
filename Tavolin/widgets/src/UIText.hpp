#pragma once
// Our UTF-8 texts as Qt shows them.
#include <QString>

#include <string_view>

namespace TavolinWidgets {

inline QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

/// For menu, button, box and tab titles, which read "&" as a shortcut marker: these texts mean the character.
inline QString literal(std::string_view value) {
    return text(value).replace('&', "&&");
}

}  // namespace TavolinWidgets
