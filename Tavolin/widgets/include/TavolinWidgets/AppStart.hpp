#pragma once
// What the program does once its models exist: shows the one window and opens
// the presentation the desktop handed over ("Open with Tavolin").
#include <QStringList>

#include <memory>

#include <Tavolin/TavolinApp.hpp>
#include <TavolinWidgets/MainWindow.hpp>

namespace TavolinWidgets {

/// The window, shown; the first file the arguments name is opened as File > Open opens it.
std::unique_ptr<MainWindow> startApp(Tavolin::TavolinApp& app, const QStringList& arguments);

}  // namespace TavolinWidgets
