/*
 * Shows the main window before handing it the presentation named in the arguments, if any; the
 * caller owns the window.
 */
#include <TavolinWidgets/AppStart.hpp>

namespace TavolinWidgets {

std::unique_ptr<MainWindow> startApp(Tavolin::TavolinApp& app, const QStringList& arguments) {
    auto window = std::make_unique<MainWindow>(app);
    window->show();
    if (const auto file = Tavolin::TavolinApp::fileToOpen(arguments)) window->openPresentation(*file);
    return window;
}

}  // namespace TavolinWidgets
