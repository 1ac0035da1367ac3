#include <Tavolin/TavolinApp.hpp>

namespace Tavolin {

TavolinApp::TavolinApp(QObject* parent) : QObject(parent) {}

TavolinApp::TavolinApp(InspectionServices services, std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent),
      libraryModel_(QString::fromStdString((dataFolder / "Tavolin.conf").string())),
      studioModel_(dataFolder),
      inspectorModel_(std::move(services)),
      assetLibrary_(dataFolder / "Office Assets") {}

void TavolinApp::startUp() {
    studioModel_.load();
    assetLibrary_.reload();
}

}  // namespace Tavolin
