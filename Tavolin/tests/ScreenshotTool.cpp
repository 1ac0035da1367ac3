// Takes the pictures of the window a release note shows, with Qt's own grab():
//   TavolinScreenshots <folder>
// under a display (Xvfb for instance). It writes "fonts-page.png" (a deck of 40 fonts on the
// fonts page), "about.png" (the About box), "opening.png" (the status line while an open runs),
// "pages-home.png", "pages-home-open.png" and "pages-home-narrow.png" (the start page without and
// with a presentation, and in a narrow window) and
// "pages-file-*.png" (each tab of the file details page, on a deck with links and properties),
// "repair-sharing.png" (the repair page's Sharing tab on the same deck),
// "repair-typography.png" (the repair page's Typography tab with rules and the conflict banner),
// "repair-font-picker.png" (two typeface rows, one naming a font that is not installed) and
// "repair-font-panel.png" (the font panel opened from a rule), "review-preview.png" (the Review & Save tab
// after a preview, an effect and the list of single changes folded out) and "review-saved.png" (the
// same tab after a save, with the report), "compare-two-up.png", "compare-after-alone.png",
// "compare-zoomed.png" (a slide before and after a font rule, rendered by the preview program: side
// by side, the after image alone, zoomed to 2) and "compare-unavailable.png" (the source changed
// after the preview).
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/library/FontPanelDialog.hpp>
#include <TavolinWidgets/library/FontPickerRow.hpp>
// "bulk-fonts.png" (the "Change All Fonts" sheet after an Office font scheme, with a saved mapping
// and one that could not be read), "bulk-font-chooser.png" (the destination chooser of one cell,
// installed families with their samples), "bulk-languages.png" and "bulk-language-chooser.png"
// (the proofing language sheet, and its chooser searching "Japan").
#include <TavolinWidgets/library/ColorSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>
// "templates-empty.png", "templates-page.png" (a few imported templates, one selected, with
// its detail pane) and "templates-review.png" (the import review sheet).
// "schemes-colors-new.png" and "schemes-colors-edit.png" (the colour scheme editor on a new scheme,
// and on a stored one with a Japanese name and system colours after a generated palette),
// "schemes-fonts-edit.png" (the font scheme editor on Japanese faces, one not installed) and
// "schemes-fonts-no-latin.png" (a new font scheme whose body has no Latin face).
// "library-connect.png" (a library page before a themes folder is connected), "library-fonts.png" and
// "library-colors.png" (both pages with Japanese names, the restart notice and an unreadable file),
// "library-more-menu.png" and "library-row-menu.png" (the "More" menu and a row's menu, open).
#include <TavolinWidgets/library/SchemeListView.hpp>
// "studio-empty.png" (My Themes without designs), "studio-page.png" (designs with English, German
// and Japanese names, one selected, after a library change) and "studio-editor.png" (the design
// editor after choosing Japanese library fonts and a library palette).
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/collection/AssetLibraryView.hpp>
#include <TavolinWidgets/studio/StudioDesignEditor.hpp>
#include <TavolinWidgets/studio/StudioView.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/repair/PresentationRepairView.hpp>
#include <TavolinWidgets/repair/BulkTypographyView.hpp>
#include <TavolinWidgets/repair/DestinationChooserView.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/repair/RuleRowsView.hpp>
#include <TavolinWidgets/repair/SlideComparisonView.hpp>
// "pages-file-*.png" (each tab of the file details page, on a deck with links and properties) and
// "inspect-overview.png", "inspect-audit.png", "inspect-fonts.png" and "inspect-languages.png" (the
// inspection pages on a deck of two masters whose themes differ, Japanese marked as expected).
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/presentation/OccurrenceTree.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/presentation/PresentationFontsView.hpp>
#include <TavolinWidgets/presentation/TypographyInventoryView.hpp>

#include "MenuTesting.hpp"
#include "repair/ComparisonDeck.hpp"
#include "TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <Tavolin/repair/TypographyDraft.hpp>
#include <Tavolin/repair/BulkTypography.hpp>
#include <Tavolin/repair/TypographyTab.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QFontDialog>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QBuffer>
#include <QDialog>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <Themes/SchemeFileCodec.hpp>

#include <cstdio>
#include <fstream>
#include <future>

namespace {

using namespace Tavolin;

// Photographs one widget and reports the outcome on standard output. The result is returned rather
// than acted on, so main can fold it into its running flag and still take the later pictures when
// one fails.
bool save(QWidget& widget, const std::filesystem::path& file) {
    // The condition is never true, so this wait runs to its 300 ms limit instead of ending early.
    TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(300));  // layouts settle
    // grab() paints the widget and its children, not the screen. Popup menus and dialogs are
    // windows of their own and so never show up in a picture of the main window; saveWithMenu
    // exists for that case.
    const bool saved = widget.grab().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.c_str());
    return saved;
}

// Builds a single slide with one text box per font, named "Brand Face 1" to "Brand Face 40", so
// each name occurs once and the fonts page has a long list to show. Returns the path of the
// written file.
std::filesystem::path fortyFontDeck(const std::filesystem::path& folder) {
    PresentationTestSupport::PresentationBuilder builder;
    PresentationTestSupport::SlideSpec slide;
    for (int font = 1; font <= 40; ++font)
        slide.shapes.push_back(PresentationTestSupport::ShapeSpec::textBox(
            {{.text = "Quarterly figures", .latin = "Brand Face " + std::to_string(font), .lang = "en-GB"}}));
    // A box in a second language beside the forty English ones, which brings the slide to 41 boxes
    // and 41 distinct typeface names.
    slide.shapes.push_back(PresentationTestSupport::ShapeSpec::textBox(
        {{.text = "\u56DB\u534A\u671F", .latin = "IPAGothic", .lang = "ja-JP"}}));
    builder.slides.push_back(slide);
    return builder.writeTo(folder / "Quarterly review.pptx");
}

// A deck that carries something on every tab of the file details page.
std::filesystem::path sharedDeck(const std::filesystem::path& folder) {
    using namespace PresentationTestSupport;
    PresentationBuilder builder;
    // The values cover the awkward cases for a details page: an empty subject, keywords that look
    // like markup and have to appear as plain text, and a description long enough to wrap.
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
    // Company is filled and Manager is empty, so the picture shows how a present but blank
    // property looks next to a set one.
    builder.appProperties = std::map<std::string, std::string>{{"Company", "Example Corporation"}, {"Manager", ""}};
    builder.hasThumbnail = true;
    // One family carries two faces with 48,000 and 51,000 bytes of data. The other names a bold
    // face with no data and writesPart switched off.
    builder.embeddedFonts = {{"Brand Sans",
                              {FontFaceSpec{.style = "regular", .data = std::string(48000, 'r')},
                               FontFaceSpec{.style = "boldItalic", .data = std::string(51000, 'b')}}},
                             {"Display Serif", {FontFaceSpec{.style = "bold", .writesPart = false}}}};
    // The first slide holds a web link whose address is long enough to test wrapping or
    // shortening, a picture linked from a file address rather than stored in the deck, and speaker
    // notes.
    SlideSpec first;
    first.shapes.push_back(ShapeSpec::textBox({{.text = "See the figures",
                                                .latin = "Brand Sans",
                                                .hyperlink = "https://intranet.example.com/finance/quarterly/"
                                                             "2026/q3/review-board-version-final-final.xlsx"}}));
    first.pictures.push_back({.linkTarget = "file:///Volumes/Shared/Brand/logo-2019.png"});
    first.notes = std::vector<RunSpec>{{.text = "Speaker notes"}};
    SlideSpec second;
    second.shapes.push_back(ShapeSpec::textBox({{.text = "Contact", .hyperlink = "mailto:finance@example.com"}}));
    // At 220,000 bytes this stored picture is more than twice the 99,000 bytes of embedded font
    // data, which gives the size tab clearly unequal entries.
    second.pictures.push_back({.data = std::string(220000, 'p')});
    // The target is relative to the slide's folder: from "ppt/slides", "../comments/comment1.xml"
    // leads to "ppt/comments/comment1.xml". That is the key used for the override below, so both
    // must change together or the relationship points at nothing.
    second.relationships.push_back(
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments", "../comments/comment1.xml"});
    builder.overrides["ppt/comments/comment1.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:cmLst "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>";
    // Notes only, no shapes. The first and third slides have notes and the second has none, so a
    // list of slides with notes must skip a number.
    SlideSpec third;
    third.notes = std::vector<RunSpec>{{.text = "More notes"}};
    builder.slides = {first, second, third};
    return builder.writeTo(folder / "Quarterly review (shared).pptx");
}

// Fonts written into the text and two masters whose heading fonts differ, for the Typography tab.
std::filesystem::path typographyDeck(const std::filesystem::path& folder) {
    using namespace PresentationTestSupport;
    // A new builder already holds one master, which is why masters[0] can be changed straight
    // away, while masters[1] exists only after the push_back.
    PresentationBuilder builder;
    builder.masters[0].theme.major = {"Aptos Display", "Yu Gothic", "", {}};
    builder.masters.push_back(MasterSpec{});
    builder.masters[1].theme.name = "Brand 2019";
    builder.masters[1].theme.major = {"Georgia", "", "", {}};
    SlideSpec slide;
    // The boxes come in unequal numbers, five in Arial, three in Aptos and one in Comic Sans MS,
    // each group with its own language. The rules in main name Arial, Aptos and en-US, so renaming
    // these here would leave those rules without matching text.
    for (int run = 0; run < 5; ++run)
        slide.shapes.push_back(ShapeSpec::textBox({{.text = "Revenue", .latin = "Arial", .lang = "en-US"}}));
    for (int run = 0; run < 3; ++run)
        slide.shapes.push_back(ShapeSpec::textBox({{.text = "Outlook", .latin = "Aptos", .lang = "en-GB"}}));
    slide.shapes.push_back(ShapeSpec::textBox({{.text = "Note", .latin = "Comic Sans MS", .lang = "de-DE"}}));
    builder.slides.push_back(slide);
    return builder.writeTo(folder / "Brand refresh.pptx");
}

// A slide-like picture in a template's own "docProps/thumbnail.png".
std::string slidePicture(const QColor& top, const QColor& bottom, const QString& title) {
    // 480 by 270 pixels is the 16:9 shape of a wide slide, and the gradient below runs over the
    // full 270 pixels of height. Drawing text needs a running QApplication, so call this only
    // after main has created one.
    QImage image(480, 270, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 270);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font("DejaVu Sans", 26, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRect(36, 80, 420, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    // A bar under the title in white with alpha 200 of 255, so a little of the gradient shows
    // through.
    painter.fillRect(QRect(36, 150, 160, 6), QColor(255, 255, 255, 200));
    // The painter must let go of the image before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name from which Qt could infer the format, so it is named here. The PNG
    // bytes land in `bytes`, and the std::string made from them keeps their length, zero bytes
    // included.
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Writes a one-slide presentation marked with the template content type. Without a picture no
// thumbnail is added, which gives the templates page an entry that has no preview of its own.
std::filesystem::path templateFile(const std::filesystem::path& path, std::optional<std::string> picture) {
    PresentationTestSupport::PresentationBuilder builder;
    builder.mainContentType = PresentationTestSupport::templateMainType;
    builder.slides.push_back({});
    if (picture) builder.overrides["docProps/thumbnail.png"] = *picture;
    return builder.writeTo(path);
}

// Two masters whose themes differ in both schemes, hidden slides, English and Japanese text, fonts no
// computer has and direct colours.
std::filesystem::path twoMastersDeck(const std::filesystem::path& folder) {
    using namespace PresentationTestSupport;
    // The builder's own master stays first and "Brand 2026" is added after it, so the deck has two
    // themes with different colours, heading fonts and body fonts.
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
    // Both runs name the same typeface but only the first has a direct colour, so the font is met
    // twice here and the colour once. C00000 comes back on the agenda slide, which gives that
    // colour places on two slides.
    title.shapes.push_back(ShapeSpec::textBox(
        {{.text = "Quarterly results", .latin = "Corporate Sans Pro", .lang = "en-US", .color = "C00000"},
         {.text = "draft", .latin = "Corporate Sans Pro", .lang = "en-US"}}));
    SlideSpec agenda{.layout = 3};
    // The angle brackets in this typeface name must be escaped in the file's XML and shown
    // literally on the page, so the name tests both directions.
    agenda.shapes.push_back(ShapeSpec::textBox({{.text = "Agenda", .latin = "<Legacy> Display", .lang = "en-GB"},
                                                {.text = "\u8B70\u984C", .lang = "ja-JP", .color = "C00000"}}));
    // The middle slide of the three is the hidden one, so the inspection pages have hidden text to
    // account for between two visible slides.
    agenda.hidden = true;
    SlideSpec summary{.layout = 4};
    summary.shapes.push_back(ShapeSpec::textBox(
        {{.text = "Summary", .lang = "en-US", .color = "2E75B6"}, {.text = "\u307E\u3068\u3081", .lang = "ja-JP"}}));
    builder.slides = {title, agenda, summary};
    return builder.writeTo(folder / "Quarterly results (two masters).pptx");
}

// Builds the value the colour scheme editor opens in edit mode. Nothing is written to disk: the
// path is only a field of the result, and no file stands behind it.
Themes::StoredScheme<Themes::ThemeColorScheme> storedColorScheme(const std::filesystem::path& folder) {
    using Themes::ThemeColor;
    using Themes::ThemeColorSlot;
    // Starting from the default scheme gives every slot a colour, so only the slots that should
    // look different are set below.
    auto scheme = defaultColorScheme();
    scheme.setName("Corporate");
    // The two system colours are built in both ways the type offers: dark1 with an explicit RGB
    // value beside the system name, light1 with the name alone.
    scheme[ThemeColorSlot::dark1] = ThemeColor::system(Themes::SystemThemeColor("windowText"), Themes::SRGBColor{});
    scheme[ThemeColorSlot::light1] = ThemeColor::system(Themes::SystemThemeColor("window"));
    scheme[ThemeColorSlot::dark2] = ThemeColor::rgb({0x1F, 0x38, 0x64});
    scheme[ThemeColorSlot::accent1] = ThemeColor::rgb({0xC0, 0x39, 0x2B});
    // The name beside the path repeats the file's Japanese stem, while the scheme inside is called
    // "Corporate". The two names differ on purpose of the data, so a picture shows which one the
    // editor displays.
    return {folder / "Theme Colors" / "\u30b3\u30fc\u30dd\u30ec\u30fc\u30c8 2026.xml",
            "\u30b3\u30fc\u30dd\u30ec\u30fc\u30c8 2026", scheme, std::nullopt};
}

// The font counterpart of storedColorScheme, again a value without a file. Headings and body both
// have Latin, East Asian and per-script faces, so the editor has something in each of these
// fields.
Themes::StoredScheme<Themes::ThemeFontScheme> storedFontScheme(const std::filesystem::path& folder) {
    using Themes::FontName;
    using Themes::ScriptTag;
    Themes::ThemeFontScheme scheme{Themes::ThemeID("F-2026"), "Brand Japanese", {}, {}};
    scheme.major.latin = FontName("Liberation Serif");
    scheme.major.eastAsian = FontName("Noto Serif CJK JP");
    // Supplemental faces are keyed by script tag. Headings carry a Japanese and a Korean entry,
    // the body only a Japanese one.
    scheme.major.supplemental = {{ScriptTag("Jpan"), FontName("IPAMincho")}, {ScriptTag("Hang"), FontName("Batang")}};
    scheme.minor.latin = FontName("Carlito");
    scheme.minor.eastAsian = FontName("\u6e38\u30b4\u30b7\u30c3\u30af");  // not installed here
    scheme.minor.supplemental = {{ScriptTag("Jpan"), FontName("IPA\u30b4\u30b7\u30c3\u30af")}};
    return {folder / "Theme Fonts" / "\u548c\u6587\u30d6\u30e9\u30f3\u30c9.xml", "\u548c\u6587\u30d6\u30e9\u30f3\u30c9",
            scheme, std::nullopt};
}

// The window with an open popup menu drawn where it stands, as the screen would show both.
bool saveWithMenu(QWidget& window, QMenu& menu, const std::filesystem::path& file) {
    // As in save(), this waits out the full 300 ms. The menu must already be open when this
    // function is called, since its position is read below.
    TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    // An open popup's position is in screen coordinates, the picture's in window coordinates. With
    // the window's content at (100, 50) and the menu at (700, 90), the menu is drawn at (600, 40).
    // Any part beyond the window's edge is cut off, because the picture has the window's size.
    painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
    // Painting on the pixmap has to be finished before it is saved.
    painter.end();
    const bool saved = picture.save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.c_str());
    return saved;
}

// Writes a whole file, replacing one already there. The parent folders are made first because an
// output stream does not create them, and the temporary stream is closed at the end of its
// statement, so the bytes are written out before the function returns.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A themes folder of four font schemes (one unreadable) and three colour schemes, Japanese names among them.
std::filesystem::path libraryFolder(const std::filesystem::path& folder) {
    using Themes::FontName;
    using Themes::ScriptTag;
    // The scheme files go into this subfolder, and its path is what the caller gets back to
    // connect. The caller later picks "Arial Pair.xml" and "Harbour.xml" by name, so those two
    // names are used outside this function too.
    const auto themes = folder / "Office Themes";
    // The name serves as both the scheme's name inside the file and the file's stem, so the two
    // cannot drift apart.
    auto fonts = [&](const std::string& name, Themes::ThemeFontSet major, Themes::ThemeFontSet minor) {
        writeBytes(themes / "Theme Fonts" / (name + ".xml"),
                   Themes::SchemeFileCodec::serializeFontScheme(name, major, minor));
    };
    Themes::ThemeFontSet mincho{.latin = FontName("Liberation Serif")};
    mincho.supplemental.emplace(ScriptTag("Jpan"), FontName("IPAMincho"));
    Themes::ThemeFontSet gothic{.latin = FontName("Carlito")};
    gothic.supplemental.emplace(ScriptTag("Jpan"), FontName("IPA\u30b4\u30b7\u30c3\u30af"));
    fonts("\u548c\u6587\u30d6\u30e9\u30f3\u30c9", mincho, gothic);
    fonts("Arial Pair", {.latin = FontName("Arial")}, {.latin = FontName("Arial Narrow")});
    fonts("Caf\u00e9", {.latin = FontName("Georgia")}, {.latin = FontName("Verdana")});
    // Three characters of an unfinished tag are not well-formed XML. This is the file the fonts
    // page has to report as unreadable among the three good ones.
    writeBytes(themes / "Theme Fonts" / "\u53e4\u3044\u30c6\u30fc\u30de.xml", {'<', 'f', 'o'});
    // Takes twelve colours written as 0xRRGGBB, in the order of allThemeColorSlots: the value at
    // position n goes to slot n, so reordering a list recolours the scheme.
    auto colors = [&](const std::string& name, std::array<std::uint32_t, 12> values) {
        auto scheme = defaultColorScheme();
        scheme.setName(name);
        for (std::size_t index = 0; index < 12; ++index) {
            const auto value = values[index];
            // Each cast to eight bits keeps the lowest byte. For 0x1F3864 the shift by 16 leaves
            // 0x1F, the shift by 8 leaves 0x1F38 and so 0x38, and the unshifted value gives 0x64.
            scheme[Themes::allThemeColorSlots[index]] =
                Themes::ThemeColor::rgb({std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)});
        }
        writeBytes(themes / "Theme Colors" / (name + ".xml"), Themes::SchemeFileCodec::serializeColorScheme(scheme));
    };
    colors("\u30b3\u30fc\u30dd\u30ec\u30fc\u30c8 2026", {0x000000, 0xFFFFFF, 0x1F3864, 0xE7E6E6, 0xC0392B, 0xE67E22,
                                                         0xF1C40F, 0x27AE60, 0x2980B9, 0x8E44AD, 0x0563C1, 0x954F72});
    colors("Harbour", {0x1B1B1B, 0xFAFAFA, 0x0B3954, 0xBFD7EA, 0x087E8B, 0xFF5A5F, 0xC81D25, 0x3C91E6, 0x9FD356,
                       0xFA824C, 0x087E8B, 0x6D597A});
    return themes;
}

}  // namespace

// Runs one block per scene, each with its own app and window, so selections and open decks held by
// one window end with it. The blocks that pass `data` itself share that folder; the bulk,
// collection, library and studio blocks use subfolders, which keeps their files apart.
int main(int argc, char* argv[]) {
    // The count is checked before QApplication removes the options it knows, so a Qt option such
    // as "-platform" on the command line is refused too. Set the QT_QPA_PLATFORM environment
    // variable instead.
    if (argc != 2) {
        std::fprintf(stderr, "usage: TavolinScreenshots <folder>\n");
        return 2;
    }
    // The folder is not created here. If it does not exist, each picture reports "could not write"
    // and the program ends with 1.
    const std::filesystem::path out(argv[1]);
    // Must come before the first widget, pixmap or piece of drawn text, all of which need the
    // application object.
    QApplication application(argc, argv);
    TavolinApp::nameApplication();
    const auto data = TavolinTesting::makeTemporaryFolder("tavolin-screens");
    // Collects every result with &=, which unlike && still evaluates its right side after a
    // failure, so one bad picture does not stop the rest. Where a line reads "pointer &&
    // save(...)", a missing widget counts as a failed picture and save is not called.
    bool saved = true;
    {
        // The app is declared before the window in each block, so the window, which refers to it,
        // is destroyed first.
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.inspectorModel().open(fortyFontDeck(data));
        // Opening goes on after open() returns, so the page is photographed only once loading has
        // ended. The other scenes that open a deck wait in the same way, except the one that
        // pictures the loading itself.
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::presentationFonts);
        saved &= save(window, out / "fonts-page.png");

        // menuAction compares the whole shown text, so this title must match the menu item
        // exactly. The action must also open its box without blocking, since the lines after it
        // photograph and close that box.
        TavolinTesting::menuAction(window, "About Tavolin")->trigger();
        QMessageBox* about = nullptr;
        // The condition stores what it finds, so `about` is set as soon as the box exists and
        // stays null if the wait runs out.
        TavolinTesting::waitUntil([&] { return (about = window.findChild<QMessageBox*>("aboutBox")) != nullptr; });
        saved &= about && save(*about, out / "about.png");
        if (about) about->accept();
    }
    {
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        // Taken before any deck is opened, which gives the start page and, after the next
        // selection, the file page in their empty states. The same pages follow again with the
        // shared deck open.
        saved &= save(window, out / "pages-home.png");
        app.commandRelay().setSelection(SidebarSelection::presentationFile);
        saved &= save(window, out / "pages-file-empty.png");
        app.inspectorModel().open(sharedDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::home);
        saved &= save(window, out / "pages-home-open.png");
        window.resize(900, 800);  // the narrowest the sidebar and page allow: the cards' texts wrap
        saved &= save(window, out / "pages-home-narrow.png");
        // Back to the normal size, or the tab pictures below would be narrow as well.
        window.resize(ContentView::defaultWidth, ContentView::defaultHeight);
        app.commandRelay().setSelection(SidebarSelection::presentationFile);
        // The position in this list is the page number passed to setPage, so the order must follow
        // the tabs. Page 3, for instance, is saved as "pages-file-links.png".
        const char* tabs[] = {"info", "size", "fonts", "links", "notes"};
        for (int page = 0; page < 5; ++page) {
            if (auto* view = window.findChild<TavolinWidgets::PresentationFileView*>()) view->setPage(page);
            saved &= save(window, out / (std::string("pages-file-") + tabs[page] + ".png"));
        }
        app.commandRelay().setSelection(SidebarSelection::presentationRepair);
        app.commandRelay().setRepairPage(RepairPage::sharing);
        saved &= save(window, out / "repair-sharing.png");
    }
    {
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.resize(ContentView::defaultWidth, 960);
        window.show();
        app.inspectorModel().open(typographyDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::presentationRepair);
        // The rules are entered through a TypographyTab made here on the window's own inspector
        // and repair models, not by clicking. Sharing those models is what brings the rules onto
        // the visible page.
        TypographyTab tab(app.inspectorModel(), app.repairModel());
        const auto all = tab.addFontRule(Themes::FontName("Arial"));
        tab.setReplacementFont(all, "Liberation Sans");
        // A second rule for Arial, narrowed to Latin text and with another target. The first says
        // Liberation Sans and this one Carlito for the same text, which is the clash behind the
        // conflict banner.
        const auto latin = tab.addFontRule(Themes::FontName("Arial"));
        tab.setScope(latin, FontRuleScope::latin);
        tab.setReplacementFont(latin, "Carlito");
        const auto themed = tab.addFontRule(Themes::FontName("Aptos"));
        // This rule sends Aptos to the theme's heading font instead of a named typeface, so the
        // picture shows both kinds of target.
        tab.setThemeRole(themed, Themes::ThemeFontRole::major);
        tab.setReplacementTag(tab.addLanguageRule(Themes::LanguageTag("en-US")), "en-GB");
        tab.setNormalizeFonts(true);
        saved &= save(window, out / "repair-typography.png");

        // The font panel, opened from the first rule.
        auto* rows = window.findChild<TavolinWidgets::RuleRowsView*>();
        // Each step guards the next: without a rules view the expression is null and no button is
        // looked up. Row 0 is the first rule added above, the one that applies to all scripts.
        if (auto* button = rows ? rows->rowWidget(0)->findChild<QToolButton*>("fontPanelButton") : nullptr) {
            button->click();
            // The panel comes from one shared object, so it is hidden after its picture and not
            // deleted.
            QFontDialog* panel = TavolinWidgets::FontPanelDialog::shared().dialog();
            saved &= panel && save(*panel, out / "repair-font-panel.png");
            if (panel) panel->hide();
        }

        QWidget picker;
        picker.setWindowTitle("Font scheme");
        auto* layout = new QVBoxLayout(&picker);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* section = new TavolinWidgets::FormSectionBox(&picker);
        section->setHeader("Latin");
        // The rows show three states of the picker: an installed family, a name that is not
        // installed, and an empty choice.
        section->addRow(new TavolinWidgets::FontPickerRow("Headings", "Liberation Serif"));
        section->addRow(new TavolinWidgets::FontPickerRow("Body", "Brand Sans Text"));
        section->addRow(new TavolinWidgets::FontPickerRow("Japanese", ""));
        section->setFooter("The body font is not installed here; the name is kept as typed.");
        layout->addWidget(section);
        picker.resize(620, 230);
        picker.show();
        saved &= save(picker, out / "repair-font-picker.png");
        window.show();
        // Replaces the deck in the same window, so the inspection pages below describe the
        // two-master deck and no longer the typography one.
        app.inspectorModel().open(twoMastersDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        auto& relay = app.commandRelay();
        relay.setSelection(SidebarSelection::presentationOverview);
        saved &= save(window, out / "inspect-overview.png");
        relay.setSelection(SidebarSelection::presentationLanguage);
        // Changing the expected languages starts a new audit. Without the wait that follows, the
        // picture could show the results from before Japanese was expected.
        app.inspectorModel().setExpectedLanguages({Themes::LanguageTag("ja-JP")});
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isAuditing(); });
        saved &= save(window, out / "inspect-languages.png");
        relay.setSelection(SidebarSelection::presentationAudit);
        // Gives the newly selected page a moment to be built before its trees are looked up.
        // save() waits too, but only after the rows have been expanded.
        TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        // findChildren also returns trees on pages that are not showing, so only visible ones are
        // opened. On an empty tree index(0, 0) is invalid and expanding it does nothing.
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
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.resize(ContentView::defaultWidth, 1000);
        window.show();
        app.inspectorModel().open(typographyDeck(data));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::presentationRepair);
        TypographyTab tab(app.inspectorModel(), app.repairModel());
        tab.setReplacementFont(tab.addFontRule(Themes::FontName("Arial")), "Liberation Sans");
        // The text boxes' Aptos, mapped in bulk, so the tab lists its single values.
        TypographyDraft bulk;
        // A bulk mapping is keyed by role and script. This one sends Western text in the role
        // "other" to Carlito, and the source set below limits it to text now in Aptos. It works
        // beside the Arial rule added above.
        bulk.fonts[{PresentationModel::TypographyRole::other, PresentationModel::TypographyScript::western}] =
            PresentationModel::FontDestination::named(Themes::FontName("Carlito"));
        bulk.source = PresentationModel::FontDestination::named(Themes::FontName("Aptos"));
        app.repairModel().setTypography(bulk, nullptr);
        auto* repairView = window.findChild<TavolinWidgets::PresentationRepairView*>();
        if (repairView) {
            // Answers the question of where to save with a path in the temporary folder, so no
            // dialog appears. It has to be set before startSave, which needs an answer.
            repairView->pageModel().chooseDestination = [&](const std::string& name) {
                return std::optional(data / name);
            };
            // The preview must finish before its change list can be unfolded and before saving
            // starts, hence a wait after each of the two steps.
            repairView->pageModel().startPreview();
            TavolinTesting::waitUntil([&] { return !app.repairModel().isWorking(); });
            // Looked up only after the preview, when its groups are there. The loop unfolds the
            // list of changes and whichever group comes last. With no groups at all the body never
            // runs, so groups.back() is not called on an empty list.
            const auto groups = repairView->findChildren<TavolinWidgets::DisclosureGroup*>();
            for (auto* group : groups)
                if (group->content() && (group->content()->objectName() == "changesList" || group == groups.back()))
                    group->setExpanded(true);
            saved &= save(window, out / "review-preview.png");
            repairView->pageModel().startSave();
            TavolinTesting::waitUntil([&] { return !app.repairModel().isWorking(); });
            // The report of the save may lie below the visible part of the page, so the page is
            // scrolled to its action buttons first.
            if (auto* scroller = repairView->findChild<QScrollArea*>("repairScroller"))
                scroller->ensureWidgetVisible(repairView->findChild<QWidget*>("savedCopyActions"));
            saved &= save(window, out / "review-saved.png");
        }
    }
    {
        // The slide comparison on the Review & Save tab: a font rule rendered before and after by the
        // real preview program, which a build puts beside this tool.
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.resize(ContentView::defaultWidth, 1000);
        window.show();
        const auto deck = ComparisonSamples::comparisonDeck(data / "Quarterly review (compare).pptx");
        app.inspectorModel().open(deck);
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        app.commandRelay().setSelection(SidebarSelection::presentationRepair);
        TypographyTab tab(app.inspectorModel(), app.repairModel());
        // A proportional font replaced by its fixed-width relative changes the width of nearly
        // every letter, so before and after are easy to tell apart even in a small picture.
        tab.setReplacementFont(tab.addFontRule(Themes::FontName("DejaVu Sans")), "DejaVu Sans Mono");
        auto* repairView = window.findChild<TavolinWidgets::PresentationRepairView*>();
        if (repairView) {
            repairView->pageModel().startPreview();
            TavolinTesting::waitUntil([&] { return !app.repairModel().isWorking(); });
            TavolinWidgets::SlideComparisonView* comparison = nullptr;
            // The comparison is created inside this group, so the group has to be opened before
            // the view can be found.
            for (auto* group : repairView->findChildren<TavolinWidgets::DisclosureGroup*>())
                if (group->content() && group->content()->objectName() == "compareSlides") group->setExpanded(true);
            TavolinTesting::waitUntil(
                [&] { return (comparison = window.findChild<TavolinWidgets::SlideComparisonView*>()) != nullptr; });
            // Waits until the comparison has either a pair of images or a failure, so a failed
            // rendering does not use up the whole minute. The limit is that long because a
            // separate program renders the slides. The lambda reads `comparison`, so call it only
            // when that is not null.
            const auto settled = [&] {
                return TavolinTesting::waitUntil(
                    [&] { return comparison->comparison().pair() || comparison->comparison().failed(); },
                    std::chrono::seconds(60));
            };
            // Scrolls the comparison into view with a 40 pixel vertical margin. It is called again
            // after each change because switching the layout or zoom can move or resize the view.
            const auto show = [&] {
                if (auto* scroller = repairView->findChild<QScrollArea*>("repairScroller"))
                    scroller->ensureWidgetVisible(comparison, 0, 40);
            };
            // The null check must stay first, since settled() uses the pointer.
            if (comparison && settled()) {
                show();
                saved &= save(window, out / "compare-two-up.png");
                comparison->findChild<QCheckBox*>("comparisonSingle")->setChecked(true);
                show();
                saved &= save(window, out / "compare-after-alone.png");
                // Back to side by side before zooming, so the next picture differs from the first
                // one only in zoom. The slider counts in percent: 200 is a zoom of 2, and 100
                // restores the normal size.
                comparison->findChild<QCheckBox*>("comparisonSingle")->setChecked(false);
                comparison->findChild<QSlider*>("comparisonZoom")->setValue(200);
                show();
                saved &= save(window, out / "compare-zoomed.png");
                comparison->findChild<QSlider*>("comparisonZoom")->setValue(100);
                // The source changed after the preview: the next slide cannot be compared.
                std::ofstream(deck, std::ios::app) << "changed";
                // Asks for a slide whose images have not been shown yet, so the comparison has to
                // go back to the source file, which now has extra bytes at its end.
                comparison->comparison().setSelection(2);
                settled();
                show();
                saved &= save(window, out / "compare-unavailable.png");
            } else {
                // A view that never appeared, or one that did not settle in time, means four
                // pictures are missing, so the run counts as failed.
                saved = false;
            }
        }
    }
    {
        // Reads that wait until the picture is taken.
        std::promise<void> release;
        // A shared future can be copied, which the callable below needs because it is stored and
        // may be copied; a plain std::future can only be moved.
        std::shared_future<void> released = release.get_future().share();
        // Replaces the real engine with a reader that blocks until released, so the loading state
        // lasts as long as the picture needs. The audit function simply returns an empty result.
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
        // Must happen before the block ends. Otherwise the app would be torn down while its reader
        // still waits for a promise that nobody will keep.
        release.set_value();
    }
    {
        // The bulk typography sheet over a deck, with an Office library of one font scheme.
        const auto bulk = data / "bulk";
        const auto themes = bulk / "Themes";
        std::filesystem::create_directories(themes / "Theme Fonts");
        // Deliberately long typeface names put the width of the sheet's cells to the test.
        // Headings have an East Asian face and the body a complex-script one, so each set leaves
        // different places empty.
        Themes::ThemeFontSet major{.latin = Themes::FontName("Brand Display Condensed Extra Bold Italic"),
                                   .eastAsian = Themes::FontName("Brand EA Display")};
        major.supplemental.emplace(Themes::ScriptTag("Jpan"), "Brand JP Display");
        const Themes::ThemeFontSet minor{.latin = Themes::FontName("Brand Text"),
                                         .complexScript = Themes::FontName("Brand Arabic Text")};
        const auto scheme = Themes::SchemeFileCodec::serializeFontScheme("Brand", major, minor);
        std::ofstream(themes / "Theme Fonts" / "Brand Fonts 2026.xml", std::ios::binary)
            .write(reinterpret_cast<const char*>(scheme.data()), static_cast<std::streamsize>(scheme.size()));
        TavolinApp app(InspectionServices::engine(), bulk);
        // The temporary QSettings writes its value out when it is destroyed at the end of the
        // statement. That is before the window and sheet exist, so the entry is already there when
        // they read it. Its "fonts" list holds a bare number, which makes it the mapping that
        // cannot be read.
        QSettings(*app.settingsFile(), QSettings::IniFormat)
            .setValue("typographyPresets", QByteArray(R"({"Board 2025":{"fonts":[1],"languages":[]}})"));
        TavolinWidgets::MainWindow window(app);
        window.show();
        bool attached = false;
        app.libraryModel().attach(themes, [&] { attached = true; });
        // The library answers through the callback. The scheme is applied by its index below, so
        // the list has to be filled first.
        TavolinTesting::waitUntil([&] { return attached; });
        app.inspectorModel().open(typographyDeck(bulk));
        TavolinTesting::waitUntil([&] { return !app.inspectorModel().isLoading(); });
        auto& relay = app.commandRelay();
        // The source font is set before the editor is chosen, so the sheet opens already limited
        // to Arial.
        relay.setSourceFont("Arial");
        relay.setEditor(TypographyEditor::fonts);
        auto* sheet = window.findChild<TavolinWidgets::BulkTypographyView*>();
        if (sheet) {
            // Index 0 is the only font scheme in this library. The preset is saved after it has
            // been applied, so the name "Brand 2026" stands for the filled cells.
            sheet->model().applyFontScheme(0);
            sheet->model().setPresetName("Brand 2026");
            sheet->model().savePreset();
            saved &= save(*sheet, out / "bulk-fonts.png");
            sheet->findChild<QPushButton*>("cell-1-0")->click();
            if (auto* chooser = sheet->chooser()) {
                // Both the field's text and the model's query are set, so the words shown in the
                // field match the list below it.
                chooser->searchField()->setText("sans");
                sheet->model().setQuery("sans");
                saved &= save(*chooser, out / "bulk-font-chooser.png");
                chooser->reject();
            }
            sheet->reject();
        }
        // Closing a dialog may only schedule its deletion. Sending the pending deletions now makes
        // sure that the lookup below finds the new languages sheet and not the old fonts sheet,
        // which has the same type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        relay.setEditor(TypographyEditor::languages);
        sheet = window.findChild<TavolinWidgets::BulkTypographyView*>();
        if (sheet) {
            // Gives every Western cell the same language and leaves the other scripts alone, so
            // the picture has filled and empty cells side by side.
            sheet->model().assign(Themes::LanguageTag("en-GB"),
                                  BulkTypography::cells(PresentationModel::TypographyScript::western));
            saved &= save(*sheet, out / "bulk-languages.png");
            sheet->findChild<QPushButton*>("cell-0-1")->click();
            if (auto* chooser = sheet->chooser()) {
                chooser->searchField()->setText("Japan");
                sheet->model().setQuery("Japan");
                saved &= save(*chooser, out / "bulk-language-chooser.png");
                chooser->reject();
            }
            sheet->reject();
        }
    }
    {
        const auto collection = data / "collection";
        std::filesystem::create_directories(collection / "Office Assets");
        TavolinApp app(InspectionServices::engine(), collection);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.commandRelay().setSelection(SidebarSelection::assets);
        TavolinTesting::waitUntil([&] { return std::filesystem::exists(collection / "Office Assets"); });
        saved &= save(window, out / "templates-empty.png");

        const auto assets = collection / "Office Assets";
        // The files are written while the window is already open, after the empty page was
        // photographed, so the library has to be told to reload before it lists them.
        templateFile(assets / "Quarterly Review.potx",
                     slidePicture(QColor(0x1F, 0x4E, 0x8C), QColor(0x0B, 0x25, 0x45), "Quarterly Review"));
        templateFile(assets / "Board Update.potm",
                     slidePicture(QColor(0x8C, 0x2F, 0x1F), QColor(0x45, 0x12, 0x0B), "Board Update"));
        // No picture is passed, so this template appears among the others without a thumbnail.
        templateFile(assets / "Sales Kickoff 2026.potx", std::nullopt);
        // These three hold a single word of plain text under Office file extensions, so the list
        // also has themes, documents and workbooks in it without real packages behind them.
        std::ofstream(assets / "Brand Colours.thmx") << "theme";
        std::ofstream(assets / "Letterhead.dotx") << "letter";
        std::ofstream(assets / "Budget.xltx") << "budget";
        app.assetLibrary().reload();
        app.assetLibrary().toggleFavorite({.url = assets / "Quarterly Review.potx"});
        app.assetLibrary().reload();
        auto* view = window.findChild<TavolinWidgets::AssetLibraryView*>();
        if (view) view->page().setSelection(assets / "Board Update.potm");
        saved &= view && save(window, out / "templates-page.png");

        // Hands the page a list of chosen files as if a file dialog had returned it. None of the
        // four files is created here. The names include an inner dot and a bracketed suffix, so
        // the review has names to tidy as well as plain ones.
        if (view)
            view->page().pickerFinished({data / "Brand Template.potx", data / "Sales.Kickoff.potx",
                                         data / "Pitch Deck (final).potm", data / "Corporate.thmx"});
        QDialog* review = nullptr;
        TavolinTesting::waitUntil([&] { return (review = window.findChild<QDialog*>("importReview")) != nullptr; });
        saved &= review && save(*review, out / "templates-review.png");
        if (review) review->reject();
    }
    {
        // The scheme editors, as the library pages open them over the window.
        TavolinApp app(InspectionServices::engine(), data);
        TavolinWidgets::MainWindow window(app);
        window.show();
        // Takes the place of the callback that would store a scheme. The second parameter is
        // generic, so the same lambda fits the colour and the font editor. It never replies, which
        // is enough because each sheet is closed with reject().
        const auto ignore = [](const std::string&, const auto&, SchemeEditorState::Reply) {};
        auto* colors = TavolinWidgets::ColorSchemeEditorSheet::open(&window, ColorSchemeEditor::Mode::create(), ignore);
        saved &= save(*colors, out / "schemes-colors-new.png");
        colors->reject();
        colors = TavolinWidgets::ColorSchemeEditorSheet::open(
            &window, ColorSchemeEditor::Mode::edit(storedColorScheme(data)), ignore);
        // Run on the stored scheme with its system colours, so the picture shows what a generated
        // palette changes and what it leaves.
        colors->editor().generatePalette(PaletteHarmony::triadic);
        saved &= save(*colors, out / "schemes-colors-edit.png");
        colors->reject();
        auto* fonts = TavolinWidgets::FontSchemeEditorSheet::open(
            &window, FontSchemeEditor::Mode::edit(storedFontScheme(data)), ignore);
        saved &= save(*fonts, out / "schemes-fonts-edit.png");
        fonts->reject();
        fonts = TavolinWidgets::FontSchemeEditorSheet::open(&window, FontSchemeEditor::Mode::create(), ignore);
        fonts->editor().setDisplayName("Brand");
        // An emptied Latin body face in a scheme that already has a name, so the missing face is
        // what the editor has left to complain about.
        fonts->editor().setFaceText({Themes::ThemeFontRole::minor, FontPlace::Face::latin}, "");
        saved &= save(*fonts, out / "schemes-fonts-no-latin.png");
        fonts->reject();
    }
    {
        // The library pages, before and after a themes folder is connected.
        const auto home = data / "library";
        // The files are written before the app starts, but the app is given `home`, not this
        // folder. The first picture therefore still shows the page asking for a folder, until
        // connect() is called below.
        const auto themes = libraryFolder(home);
        TavolinApp app(InspectionServices::engine(), home);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.commandRelay().setSelection(SidebarSelection::libraryFonts);
        saved &= save(window, out / "library-connect.png");
        bool connected = false;
        app.libraryModel().connect(themes, [&] { connected = true; });
        TavolinTesting::waitUntil([&] { return connected; });
        // Filled by the reply. A copy that could not be made arrives as an empty optional, which
        // looks the same as no reply, so the wait then runs to its limit. When it works, the copy
        // of "Harbour" joins the two colour schemes written earlier.
        std::optional<std::filesystem::path> copy;
        app.libraryModel().duplicate(themes / "Theme Colors" / "Harbour.xml",
                                     [&](std::optional<std::filesystem::path> made) { copy = made; });
        TavolinTesting::waitUntil([&] { return copy.has_value(); });
        auto* fonts = window.findChild<TavolinWidgets::SchemeListView*>();
        if (fonts) fonts->page().setSelection(themes / "Theme Fonts" / "Arial Pair.xml");
        saved &= fonts && save(window, out / "library-fonts.png");
        if (fonts) {
            auto* more = fonts->moreButton()->findChild<QMenu*>("libraryMoreMenu");
            // Right-aligned under the button, where the button itself puts it at the window's edge.
            const QPoint corner(fonts->moreButton()->width() - more->sizeHint().width(), fonts->moreButton()->height());
            // popup() returns at once, unlike exec(), so the open menu can be photographed. With a
            // button 80 pixels wide and a menu of 220, the corner's x is -140, which brings both
            // right edges together.
            more->popup(fonts->moreButton()->mapToGlobal(corner));
            saved &= saveWithMenu(window, *more, out / "library-more-menu.png");
            more->hide();
        }
        app.commandRelay().setSelection(SidebarSelection::libraryColors);
        // Looked up again after the page change instead of reusing `fonts`, which belonged to the
        // previous page.
        auto* colors = window.findChild<TavolinWidgets::SchemeListView*>();
        saved &= colors && save(window, out / "library-colors.png");
        if (colors) {
            // visualRect answers in the coordinates of the list's viewport. The same point is
            // given to contextMenuAt and is then mapped through the viewport, not the list, to
            // place the menu on the screen.
            const QRect row = colors->list()->visualRect(colors->list()->model()->index(0, 0));
            if (QMenu* menu = colors->contextMenuAt(row.center())) {
                menu->popup(colors->list()->viewport()->mapToGlobal(row.center()));
                saved &= saveWithMenu(window, *menu, out / "library-row-menu.png");
                menu->close();
            }
        }
    }
    {
        const auto studio = data / "studio";
        std::filesystem::create_directories(studio);
        TavolinApp app(InspectionServices::engine(), studio);
        TavolinWidgets::MainWindow window(app);
        window.show();
        app.commandRelay().setSelection(SidebarSelection::studioThemes);
        saved &= save(window, out / "studio-empty.png");

        auto& library = app.libraryModel();
        bool attached = false;
        library.attach(studio / "Themes", [&] { attached = true; });
        TavolinTesting::waitUntil([&] { return attached; });
        Themes::ThemeFontSet gothic{.latin = Themes::FontName("Noto Sans"), .supplemental = {}};
        gothic.supplemental[Themes::ScriptTag("Jpan")] = Themes::FontName("Noto Sans CJK JP");
        Themes::ThemeFontSet mincho{.latin = Themes::FontName("Noto Serif"), .supplemental = {}};
        mincho.supplemental[Themes::ScriptTag("Jpan")] = Themes::FontName("Noto Serif CJK JP");
        auto ocean = defaultColorScheme();
        ocean.setName("Ocean");
        const std::pair<Themes::ThemeColorSlot, Themes::SRGBColor> oceanAccents[] = {
            {Themes::ThemeColorSlot::dark2, {0x0B, 0x3C, 0x5D}},
            {Themes::ThemeColorSlot::accent1, {0x1D, 0x6F, 0xA3}},
            {Themes::ThemeColorSlot::accent2, {0x2A, 0x9D, 0x8F}},
            {Themes::ThemeColorSlot::accent3, {0xE9, 0xC4, 0x6A}},
            {Themes::ThemeColorSlot::accent4, {0xF4, 0xA2, 0x61}},
            {Themes::ThemeColorSlot::accent5, {0xE7, 0x6F, 0x51}},
            {Themes::ThemeColorSlot::accent6, {0x26, 0x46, 0x53}}};
        for (const auto& [slot, color] : oceanAccents) ocean[slot] = Themes::ThemeColor::rgb(color);
        // Counts replies from the two saves, whichever comes first. The reply's content is
        // ignored, so this shows that both have finished, not that both succeeded. The editor
        // later picks entries by index and needs them listed.
        int stored = 0;
        library.saveFontScheme({Themes::ThemeID("F"), "\u6E38\u30B4\u30B7\u30C3\u30AF", gothic, mincho},
                               "Office Japanese", [&](auto) { ++stored; });
        library.saveColorScheme(ocean, "Ocean", [&](auto) { ++stored; });
        TavolinTesting::waitUntil([&] { return stored == 2; });

        auto& designs = app.studioModel();
        // makeNewDesign returns a value to edit. Changes to it reach the model only through
        // save(), so each design is filled in first and saved afterwards. The three differ in how
        // much they set: a name only, fonts and colours, and heading fonts only.
        auto first = designs.makeNewDesign();
        first.name = "My Brand";
        designs.save(first);
        auto second = designs.makeNewDesign();
        second.name = "\u30D6\u30E9\u30F3\u30C9 \u30C6\u30FC\u30DE 2026";
        second.fonts.major = gothic;
        second.fonts.minor = mincho;
        second.colors = ocean;
        designs.save(second);
        auto third = designs.makeNewDesign();
        third.name = "Br\u00E4nde Herbst";
        third.fonts.major = mincho;
        designs.save(third);
        auto* view = window.findChild<TavolinWidgets::StudioView*>();
        if (view) view->list()->setCurrentRow(1);
        saved &= view && save(window, out / "studio-page.png");

        // Opens "My Brand", the design saved with nothing but a name, so the fonts and colours in
        // the editor picture come from the two choices made below.
        if (view) view->page().edit(first.id);
        auto* editor = view ? view->editor() : nullptr;
        if (editor) {
            // Index 0 is the one font scheme and, on the next line, the one palette saved to this
            // library above. Both change the editor's draft, and the reject() at the end drops it.
            editor->draft().chooseFonts(0);
            editor->draft().chooseColors(0);
        }
        saved &= editor && save(*editor, out / "studio-editor.png");
        if (editor) editor->reject();
    }
    // Safe to do only here, after the last block has closed its app and window, since the apps
    // keep their files in this folder.
    std::filesystem::remove_all(data);
    // 0 means that every picture was written, 1 that at least one failed or its widget was
    // missing, and the early return above uses 2 for a wrong command line.
    return saved ? 0 : 1;
}
