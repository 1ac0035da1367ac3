// Takes the pictures of the window a release note shows, with Qt's own grab():
//   TavolinScreenshots <folder>
// under a display (Xvfb for instance). It writes "fonts-page.png" (a deck of 40 fonts on the
// fonts page), "about.png" (the About box), "opening.png" (the status line while an open runs),
// "pages-home.png", "pages-home-open.png" and "pages-home-narrow.png" (the start page without and
// with a presentation, and in a narrow window) and
// "pages-file-*.png" (each tab of the file details page, on a deck with links and properties) and
// "inspect-overview.png", "inspect-audit.png", "inspect-fonts.png" and "inspect-languages.png" (the
// inspection pages on a deck of two masters whose themes differ, Japanese marked as expected).
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/presentation/OccurrenceTree.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/presentation/PresentationFontsView.hpp>
#include <TavolinWidgets/presentation/TypographyInventoryView.hpp>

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

// A deck that carries something on every tab of the file details page.
std::filesystem::path sharedDeck(const std::filesystem::path& folder) {
    using namespace PresentationTestSupport;
    PresentationBuilder builder;
    builder.coreProperties = std::map<std::string, std::string>{
        {"dc:title", "Quarterly review \u2014 draft 3"},
        {"dc:subject", ""},
        {"dc:creator", "A. Former Colleague"},
        {"cp:lastModifiedBy", "Finance team"},
        {"cp:keywords", "<b>not markup</b>; budget; 2026"},
        {"dc:description",
         "Numbers from the finance close of the third quarter, with the board's questions and "
         "the answers we gave them; check every figure against the ledger before this deck "
         "leaves the team."},
        {"cp:revision", "14"}};
    builder.appProperties = std::map<std::string, std::string>{{"Company", "Example Corporation"}, {"Manager", ""}};
    builder.hasThumbnail = true;
    builder.embeddedFonts = {{"Brand Sans",
                              {FontFaceSpec{.style = "regular", .data = std::string(48000, 'r')},
                               FontFaceSpec{.style = "boldItalic", .data = std::string(51000, 'b')}}},
                             {"Display Serif", {FontFaceSpec{.style = "bold", .writesPart = false}}}};
    SlideSpec first;
    first.shapes.push_back(ShapeSpec::textBox({{.text = "See the figures",
                                                .latin = "Brand Sans",
                                                .hyperlink = "https://intranet.example.com/finance/quarterly/"
                                                             "2026/q3/review-board-version-final-final.xlsx"}}));
    first.pictures.push_back({.linkTarget = "file:///Volumes/Shared/Brand/logo-2019.png"});
    first.notes = std::vector<RunSpec>{{.text = "Speaker notes"}};
    SlideSpec second;
    second.shapes.push_back(ShapeSpec::textBox({{.text = "Contact", .hyperlink = "mailto:finance@example.com"}}));
    second.pictures.push_back({.data = std::string(220000, 'p')});
    second.relationships.push_back(
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments", "../comments/comment1.xml"});
    builder.overrides["ppt/comments/comment1.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:cmLst "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>";
    SlideSpec third;
    third.notes = std::vector<RunSpec>{{.text = "More notes"}};
    builder.slides = {first, second, third};
    return builder.writeTo(folder / "Quarterly review (shared).pptx");
}

// Two masters whose themes differ in both schemes, hidden slides, English and Japanese text, fonts no
// computer has and direct colours.
std::filesystem::path twoMastersDeck(const std::filesystem::path& folder) {
    using namespace PresentationTestSupport;
    PresentationBuilder builder;
    MasterSpec brand;
    brand.theme.name = "Brand 2026";
    brand.theme.colors = {{"accent1", "FF6600"}, {"dk2", "1F3864"}};
    brand.theme.fontSchemeName = "Brand Fonts";
    brand.theme.major = {"Georgia", "", "", {}};
    brand.theme.minor = {"Brand Sans", "IPAGothic", "", {}};
    builder.masters.push_back(brand);
    SlideSpec title;
    title.shapes.push_back(ShapeSpec::textBox({{.text = "\u56DB\u534A\u671F\u306E\u7D50\u679C", .lang = "ja-JP"}}));
    title.shapes.push_back(ShapeSpec::textBox(
        {{.text = "Quarterly results", .latin = "Corporate Sans Pro", .lang = "en-US", .color = "C00000"},
         {.text = "draft", .latin = "Corporate Sans Pro", .lang = "en-US"}}));
    SlideSpec agenda{.layout = 3};
    agenda.shapes.push_back(ShapeSpec::textBox({{.text = "Agenda", .latin = "<Legacy> Display", .lang = "en-GB"},
                                                {.text = "\u8B70\u984C", .lang = "ja-JP", .color = "C00000"}}));
    agenda.hidden = true;
    SlideSpec summary{.layout = 4};
    summary.shapes.push_back(ShapeSpec::textBox(
        {{.text = "Summary", .lang = "en-US", .color = "2E75B6"}, {.text = "\u307E\u3068\u3081", .lang = "ja-JP"}}));
    builder.slides = {title, agenda, summary};
    return builder.writeTo(folder / "Quarterly results (two masters).pptx");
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
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        saved &= save(window, out / "pages-home.png");
        app.commandRelay().setSelection(SidebarSelection::presentationFile);
        saved &= save(window, out / "pages-file-empty.png");
        app.inspectorModel().open(sharedDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::home);
        saved &= save(window, out / "pages-home-open.png");
        window.resize(900, 800);  // the narrowest the sidebar and page allow: the cards' texts wrap
        saved &= save(window, out / "pages-home-narrow.png");
        window.resize(ContentView::defaultWidth, ContentView::defaultHeight);
        app.commandRelay().setSelection(SidebarSelection::presentationFile);
        const char* tabs[] = {"info", "size", "fonts", "links", "notes"};
        for (int page = 0; page < 5; ++page) {
            if (auto* view = window.findChild<TavolinWidgets::PresentationFileView*>()) view->setPage(page);
            saved &= save(window, out / (std::string("pages-file-") + tabs[page] + ".png"));
        }
    }
    {
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.inspectorModel().open(twoMastersDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        auto& relay = app.commandRelay();
        relay.setSelection(SidebarSelection::presentationOverview);
        saved &= save(window, out / "inspect-overview.png");
        relay.setSelection(SidebarSelection::presentationLanguage);
        app.inspectorModel().setExpectedLanguages({Themes::LanguageTag("ja-JP")});
        saved &= save(window, out / "inspect-languages.png");
        relay.setSelection(SidebarSelection::presentationAudit);
        TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        for (auto* tree : window.findChildren<TavolinWidgets::OccurrenceTree*>())
            if (tree->isVisible()) tree->expand(tree->model()->index(0, 0));
        saved &= save(window, out / "inspect-audit.png");
        relay.setSelection(SidebarSelection::presentationFonts);
        TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        if (auto* fonts = window.findChild<TavolinWidgets::PresentationFontsView*>())
            if (fonts->tree()) fonts->tree()->expand(fonts->tree()->model()->index(0, 0));
        saved &= save(window, out / "inspect-fonts.png");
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
