// What each tab of the file details page shows of an inspection, built from values in code.
#include <Tavolin/presentation/FileDetails.hpp>

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace PresentationModel;
using namespace Tavolin;
namespace FileDetails = Tavolin::FileDetails;

// Each row as "title | values" (values joined by " + ", "(placeholder)" marked).
std::vector<std::string> rowTexts(const FormSection& section) {
    std::vector<std::string> texts;
    for (const auto& row : section.rows) {
        std::string text = row.title + (row.titleAside.empty() ? "" : " [" + row.titleAside + "]") + " |";
        for (std::size_t index = 0; index < row.values.size(); ++index)
            text += (index ? " + " : " ") + row.values[index];
        if (row.valuesArePlaceholder) text += " (placeholder)";
        texts.push_back(text);
    }
    return texts;
}

class FileDetailsTest : public testing::Test {
protected:
    // The expected texts hold US grouping and decimals, "12,345" and "1.5 MB", so they match only
    // while this locale is the default.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale belongs to the whole process; without this the US one would leak into
    // tests that run later in it.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(FileDetailsTest, DocumentInfoListsStoredFieldsInOrderWithEmptyAndPreviewImage) {
    // The fields are given as manager, title, subject and come out as title, subject, manager: the
    // page's order does not follow the order written here.
    DocumentProperties properties;
    properties.parts = {"docProps/core.xml", "docProps/app.xml"};
    properties.values = {{DocumentProperties::Field::manager, "M. Anager"},
                         {DocumentProperties::Field::title, "<b>Q3</b> review"},
                         {DocumentProperties::Field::subject, ""}};
    properties.hasThumbnail = true;
    const auto sections = FileDetails::documentInfo(properties);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].header, "What this file says about itself");
    EXPECT_FALSE(sections[0].note);
    EXPECT_EQ(rowTexts(sections[0]),
              (std::vector<std::string>{"Title | <b>Q3</b> review", "Subject | Empty (placeholder)",
                                        "Manager | M. Anager", "Preview image | Included"}));
    // Display and copy both keep the tags as typed; the title is neither stripped nor escaped.
    EXPECT_EQ(sections[0].rows[0].copyText, "<b>Q3</b> review");
    EXPECT_EQ(sections[0].rows[1].copyText, "");  // "Empty" is our word, not the file's value

    // The property parts stay listed while their values go. That is a file with parts that say
    // nothing: the section remains with its footer, but has no rows and no note.
    properties.values.clear();
    properties.hasThumbnail = false;
    const auto bare = FileDetails::documentInfo(properties);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_TRUE(bare[0].rows.empty());
    EXPECT_FALSE(bare[0].note);
    EXPECT_FALSE(bare[0].footer.empty());

    // Without either property part nothing is recorded, whatever else the package holds.
    properties.parts.clear();
    // The thumbnail flag added a "Preview image" row above; with no property part listed it adds
    // none.
    properties.hasThumbnail = true;
    const auto nothing = FileDetails::documentInfo(properties);
    ASSERT_EQ(nothing.size(), 1u);
    EXPECT_TRUE(nothing[0].rows.empty());
    EXPECT_EQ(nothing[0].note, (FormNote{"This presentation records nothing about itself.", "info.circle"}));

    // Absent properties give no section at all, unlike empty ones, which give a section with a
    // note.
    EXPECT_TRUE(FileDetails::documentInfo(std::nullopt).empty());
}

TEST_F(FileDetailsTest, FileSizeShowsTotalsGroupsAndTheBiggestPartsOnlyWhenThereAreAny) {
    PackageWeight weight;
    // The size is deliberately at odds with the groups below: the total is shown as given, not
    // summed from them, and zero is written in words.
    weight.fileSize = 0;
    weight.entryCount = 12'345;
    // After the category and the part count come two sizes, and the row shows the first: 1'500'000
    // becomes "1.5 MB" and 999 stays "999 bytes". The units are decimal, and the count goes into
    // the title's aside.
    weight.groups = {{PackageWeight::Category::pictures, 3, 1'500'000, 1'600'000},
                     {PackageWeight::Category::diagrams, 1, 999, 4000}};
    const auto sections = FileDetails::fileSize(weight);
    ASSERT_EQ(sections.size(), 1u);  // no biggest parts listed: no second section
    EXPECT_EQ(sections[0].header, "What makes this file heavy");
    EXPECT_EQ(rowTexts(sections[0]), (std::vector<std::string>{"File size | Zero bytes", "Parts | 12,345",
                                                               "Pictures [3] | 1.5 MB", "SmartArt [1] | 999 bytes"}));

    // The first of the two sizes is shown here too, 1'400'000 as "1.4 MB". The title is the part's
    // full path, without an aside.
    weight.largest = {{"ppt/media/image1.png", PackageWeight::Category::pictures, 1'400'000, 1'500'000}};
    const auto withBiggest = FileDetails::fileSize(weight);
    ASSERT_EQ(withBiggest.size(), 2u);
    EXPECT_EQ(withBiggest[1].header, "The biggest parts");
    EXPECT_EQ(withBiggest[1].footer, "");
    EXPECT_EQ(rowTexts(withBiggest[1]), std::vector<std::string>{"ppt/media/image1.png | 1.4 MB"});

    EXPECT_TRUE(FileDetails::fileSize(std::nullopt).empty());
}

TEST_F(FileDetailsTest, EmbeddedFontsNameTheirFacesAndWarnAboutMissingData) {
    // An empty list still yields one section, whose note says so; indexing [0] relies on that.
    EXPECT_EQ(FileDetails::embeddedFonts({})[0].note,
              (FormNote{"No fonts travel inside this presentation.", "info.circle"}));
    // The row adds up its faces: 40'000 + 2'000 = 42'000 bytes, shown as "42 KB". The style names
    // share one note, separated by commas.
    EmbeddedFont complete{Themes::FontName("Brand Sans"),
                          {{EmbeddedFont::Style::regular, "ppt/fonts/font1.fntdata", 40'000},
                           {EmbeddedFont::Style::boldItalic, "ppt/fonts/font2.fntdata", 2'000}}};
    // A face without a part name stands for missing data. It sets the warning, and its size of 0
    // is still shown as "Zero bytes".
    EmbeddedFont partial{Themes::FontName("Display"), {{EmbeddedFont::Style::bold, std::nullopt, 0}}};
    const auto sections = FileDetails::embeddedFonts({complete, partial});
    ASSERT_EQ(sections[0].rows.size(), 2u);
    const auto& first = sections[0].rows[0];
    EXPECT_EQ(first.title, "Brand Sans");
    EXPECT_EQ(first.notes, std::vector<std::string>{"Regular, Bold Italic"});
    EXPECT_FALSE(first.warning);
    EXPECT_EQ(first.values, std::vector<std::string>{"42 KB"});
    const auto& second = sections[0].rows[1];
    EXPECT_EQ(second.warning, "This presentation names a face whose data is not in the file.");
    EXPECT_EQ(second.values, std::vector<std::string>{"Zero bytes"});
}

TEST_F(FileDetailsTest, ExternalLinksShowTargetKindAndSourceAndNeverMoreThanTwoLines) {
    // Having no links is a good result, hence the checkmark where the other empty pages use the
    // info icon or none.
    EXPECT_EQ(FileDetails::externalLinks({})[0].note,
              (FormNote{"Nothing in this presentation points outside the file.", "checkmark.circle"}));
    const ExternalLink link{{"ppt/slides/slide2.xml", PresentationPartKind::slide, 2},
                            "rId7",
                            "https://example.com/a?b=<c>",
                            ExternalLink::Kind::image,
                            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"};
    const auto sections = FileDetails::externalLinks({link});
    ASSERT_EQ(sections[0].rows.size(), 1u);
    const auto& row = sections[0].rows[0];
    // The id joins the source part and the relationship id, so two links to one address from
    // different places keep separate ids.
    EXPECT_EQ(row.id, "ppt/slides/slide2.xml#rId7");
    EXPECT_EQ(row.title, "https://example.com/a?b=<c>");
    // A long address may wrap onto a second line but take no more; the full address stays
    // available through copyText.
    EXPECT_EQ(row.titleLines, 2);
    EXPECT_EQ(row.values, std::vector<std::string>{"Linked image"});
    // The note names where the link sits, from the source's kind and ordinal, not from its path.
    EXPECT_EQ(row.valueNote, "Slide 2");
    EXPECT_EQ(row.copyText, link.target.str());
}

TEST_F(FileDetailsTest, NotesAndCommentsSayWhetherTheyWereEvaluated) {
    // An absent value means that nobody looked, an empty list that the look found nothing. The two
    // must keep different notes, or an unread file would seem to have no comments.
    const auto absent = FileDetails::notesAndComments(std::nullopt);
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_EQ(absent[0].note, (FormNote{"Not evaluated", ""}));
    EXPECT_TRUE(absent[0].header.empty() && absent[0].footer.empty());
    EXPECT_EQ(FileDetails::notesAndComments(std::vector<PPTXAdapter::SlideSharingFacts>{})[0].note,
              (FormNote{"No linked notes or comment parts", ""}));
    // The fields are the slide number, then notes, then comments. Slide 4 has both, and its notes
    // come first whatever the other rows hold.
    const auto sections = FileDetails::notesAndComments(
        std::vector<PPTXAdapter::SlideSharingFacts>{{1, false, true}, {4, true, true}, {9, true, false}});
    EXPECT_EQ(rowTexts(sections[0]),
              (std::vector<std::string>{"Slide 1 | Comments part", "Slide 4 | Notes part + Comments part",
                                        "Slide 9 | Notes part"}));
}

TEST_F(FileDetailsTest, TabsAndTheSharingButton) {
    // Pages 0 to 4 map onto the five tabs in order. 5 and -1 lie just outside that range and fall
    // back to the first tab.
    const struct {
        int page;
        FileDetails::Tab tab;
        bool editsSharing;
    } cases[] = {
        {0, FileDetails::Tab::documentInfo, true},      {1, FileDetails::Tab::fileSize, false},
        {2, FileDetails::Tab::embeddedFonts, false},    {3, FileDetails::Tab::externalLinks, true},
        {4, FileDetails::Tab::notesAndComments, false}, {5, FileDetails::Tab::documentInfo, true},
        {-1, FileDetails::Tab::documentInfo, true},
    };
    for (const auto& [page, tab, editsSharing] : cases) {
        SCOPED_TRACE(page);
        EXPECT_EQ(FileDetails::tabOfPage(page), tab);
        // The tab goes through tabOfPage again, so a page out of range offers the sharing button
        // just as the first tab does.
        EXPECT_EQ(FileDetails::offersSharingEdit(FileDetails::tabOfPage(page)), editsSharing);
    }
}

TEST_F(FileDetailsTest, EditSharingDetailsOpensTheRepairPageOnItsSharingTab) {
    CommandRelay relay;
    int pageChanges = 0;
    QObject::connect(&relay, &CommandRelay::repairPageChanged, [&] { ++pageChanges; });
    FileDetails::editSharingDetails(relay);
    EXPECT_EQ(relay.repairPage(), RepairPage::sharing);
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationRepair);
    // One signal shows that the relay did not start on the sharing page; the silence checked below
    // depends on this change having happened.
    EXPECT_EQ(pageChanges, 1);

    // Moving the selection away first makes the return visible. The repair page itself is left on
    // sharing, so setting it again is no change and sends no signal.
    relay.setSelection(SidebarSelection::presentationFile);
    FileDetails::editSharingDetails(relay);  // the repair page already shows sharing: only the page changes
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationRepair);
}

}  // namespace
