#pragma once
// Symbol names stay data throughout the app; this is the one place that turns
// them into icons: the desktop's icon theme where it has one, else a small
// icon drawn here.
#include <QIcon>

#include <string_view>

namespace TavolinWidgets {

QIcon symbolIcon(std::string_view symbol);

}  // namespace TavolinWidgets
