// One Qt application for the whole test program, created after a private
// fontconfig configuration is in place, so the installed fonts are exactly the
// two test font packages whatever the machine has.
#include "TestEnvironment.hpp"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        writeFontConfiguration();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "TavolinTests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }

    void TearDown() override {
        application_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    void writeFontConfiguration() {
        folder_ = TavolinTesting::makeTemporaryFolder("tavolin-fonts");
        std::ofstream file(folder_ / "fonts.conf");
        file << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
             << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
             << "  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>\n"
             << "  <cachedir>" << (folder_ / "cache").string() << "</cachedir>\n"
             << "</fontconfig>\n";
        file.close();
        setenv("FONTCONFIG_FILE", (folder_ / "fonts.conf").c_str(), 1);
    }

    std::filesystem::path folder_;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

namespace TavolinTesting {

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    return pattern;
}

ScratchHome::ScratchHome(const std::filesystem::path& home) : dataHome_(home / ".local" / "share") {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directories(dataHome_);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
}

ScratchHome::~ScratchHome() {
    for (const auto& [name, value] : saved_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace TavolinTesting
