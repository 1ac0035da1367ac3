// Takes the pictures of the window a release note shows, with Qt's own grab():
//   TavolinScreenshots <folder>
// under a display (Xvfb for instance). It writes "fonts-page.png" (a deck of 40 fonts on the
// fonts page), "about.png" (the About box) and "opening.png" (the status line while an open runs).
#include <TavolinWidgets/MainWindow.hpp>

#include "MenuTesting.hpp"
#include "TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <future>

namespace {

using namespace Tavolin;

bool save(QWidget& widget, const std::filesystem::path& file) {
    TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(300));  // layouts settle
    const bool saved = widget.grab().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.c_str());
    return saved;
}

std::filesystem::path fortyFontDeck(const std::filesystem::path& folder) {
    PresentationTestSupport::PresentationBuilder builder;
    PresentationTestSupport::SlideSpec slide;
    for (int font = 1; font <= 40; ++font)
        slide.shapes.push_back(PresentationTestSupport::ShapeSpec::textBox(
            {{.text = "Quarterly figures", .latin = "Brand Face " + std::to_string(font), .lang = "en-GB"}}));
    slide.shapes.push_back(PresentationTestSupport::ShapeSpec::textBox(
        {{.text = "\u56DB\u534A\u671F", .latin = "IPAGothic", .lang = "ja-JP"}}));
    builder.slides.push_back(slide);
    return builder.writeTo(folder / "Quarterly review.pptx");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: TavolinScreenshots <folder>\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    QApplication application(argc, argv);
    TavolinApp::nameApplication();
    const auto data = TavolinTesting::makeTemporaryFolder("tavolin-screens");
    bool saved = true;
    {
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.inspectorModel().open(fortyFontDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::presentationFonts);
        saved &= save(window, out / "fonts-page.png");

        TavolinTesting::menuAction(window, "About Tavolin")->trigger();
        QMessageBox* about = nullptr;
        TavolinTesting::waitUntil([&] { return (about = window.findChild<QMessageBox*>("aboutBox")) != nullptr; });
        saved &= about && save(*about, out / "about.png");
        if (about) about->accept();
    }
    {
        // Reads that wait until the picture is taken.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        TavolinApp app({[released](const std::filesystem::path&, const Platform::CancellationToken&) {
                            released.wait();
                            return PresentationReads{};
                        },
                        [](const auto&, const auto&, const auto&) { return PresentationModel::ThemeAudit{}; }},
                       data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.inspectorModel().open(data / "Annual results 2026 (board version).pptx");
        saved &= save(window, out / "opening.png");
        release.set_value();
    }
    std::filesystem::remove_all(data);
    return saved ? 0 : 1;
}
