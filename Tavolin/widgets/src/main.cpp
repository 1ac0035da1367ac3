// Starts the app: its models, its one window and the event loop.
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Tavolin::TavolinApp::nameApplication();
    QGuiApplication::setDesktopFileName("tavolin");
    QApplication::setWindowIcon(TavolinWidgets::applicationIcon());
    Tavolin::TavolinApp app;
    TavolinWidgets::MainWindow window(app);
    window.show();
    return QApplication::exec();
}
