// Starts the app: its models, its one window and the event loop.
#include <TavolinWidgets/AppStart.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Tavolin::TavolinApp::nameApplication();
    QGuiApplication::setDesktopFileName("tavolin");
    QApplication::setWindowIcon(TavolinWidgets::applicationIcon());
    Tavolin::TavolinApp app;
    const auto window = TavolinWidgets::startApp(app, QApplication::arguments());
    return QApplication::exec();
}
