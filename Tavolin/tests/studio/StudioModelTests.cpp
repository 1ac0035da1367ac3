// The studio's designs, its page logic and the design editor's working copy,
// without windows: the designs file after every change and every undo step,
// names of copies and new designs, search, row captions, the menus' commands,
// and the choices the editor makes.
#include <Tavolin/StudioModel.hpp>
#include <Tavolin/studio/StudioDesignDraft.hpp>
#include <Tavolin/studio/StudioPage.hpp>
#include <Themes/ThemeDesignsFile.hpp>

#include "StudioSamples.hpp"

#include <QUndoStack>

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

namespace {

using namespace Tavolin;
using StudioSamples::design;
using StudioSamples::faces;
using Themes::ThemeDesign;
using Themes::ThemeID;

// Gives every test a designs file in its own temporary folder and reads it back without going
// through the model, so that what is in memory and what was written can be compared.
class StudioTest : public TavolinTesting::TemporaryFolderTest {
protected:
    std::filesystem::path file() const { return folder / "Theme Designs.json"; }
    // Reads the bytes unchanged and decodes them afresh on every call. Nothing is cached, so each
    // call shows the state after the latest write.
    std::vector<ThemeDesign> onDisk() const {
        std::ifstream stream(file(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        return Themes::ThemeDesignsFile::decode(text);
    }
    std::vector<std::string> names(const std::vector<ThemeDesign>& designs) const {
        std::vector<std::string> result;
        for (const auto& each : designs) result.push_back(each.name);
        return result;
    }
};

// Designs are matched by identifier, not by name. The third save carries the identifier A again,
// so it replaces the first entry and the list stays at two, yet it counts as an undo step of its
// own.
TEST_F(StudioTest, SaveReplacesInPlaceOrAppendsAndUndoAndRedoRewriteTheFile) {
    StudioModel model(folder);
    QUndoStack undo;
    model.save(design("A", "Alpha"), &undo);
    model.save(design("B", "Beta"), &undo);
    auto renamed = design("A", "Alpha Prime");
    model.save(renamed, &undo);
    EXPECT_EQ(names(model.designs()), (std::vector<std::string>{"Alpha Prime", "Beta"}));
    EXPECT_EQ(onDisk(), model.designs());
    EXPECT_EQ(undo.count(), 3);
    EXPECT_TRUE(undo.undoText().isEmpty());  // the Edit menu shows plain Undo and Redo

    // Takes back the rename alone: the old name returns at the same position, and the file follows
    // at once without a separate save.
    undo.undo();
    EXPECT_EQ(names(model.designs()), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(onDisk(), model.designs());
    undo.undo();
    // The last of the three undos removes the very first design. The file must then decode to an
    // empty list and not keep its last entry.
    undo.undo();
    EXPECT_TRUE(model.designs().empty());
    EXPECT_TRUE(onDisk().empty());
    // Replaying all three steps must end in the state before the undos, with the rename in first
    // place and not appended.
    undo.redo();
    undo.redo();
    undo.redo();
    EXPECT_EQ(names(onDisk()), (std::vector<std::string>{"Alpha Prime", "Beta"}));
    EXPECT_FALSE(model.lastError());
}

TEST_F(StudioTest, CopiesGetUniqueNamesAndKeepTheirSchemes) {
    StudioModel model(folder);
    QUndoStack undo;
    auto brand = design("A", "Brand");
    brand.fontsSourceName = "Office Fonts";
    // Saved without an undo stack, so this change adds no step and the count further down covers
    // the duplicates alone.
    model.save(brand);
    model.duplicate(ThemeID("A"), &undo);
    model.duplicate(ThemeID("A"), &undo);
    // Taken by value, since the next duplicate changes the list this entry comes from.
    const ThemeDesign second = model.designs()[1];
    model.duplicate(second.id, &undo);
    // A copy gets the lowest free number from 2 on after the full name of its original. Brand
    // gives Brand 2, then Brand 3 because 2 is taken; copying Brand 2 gives Brand 2 2, as the
    // number already there is treated as part of the name.
    EXPECT_EQ(names(model.designs()), (std::vector<std::string>{"Brand", "Brand 2", "Brand 3", "Brand 2 2"}));
    // The copy needs a fresh identifier: a UUID in upper case, with groups of 8, 4, 4, 4 and 12
    // digits.
    EXPECT_TRUE(std::regex_match(second.id.rawValue, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
    EXPECT_EQ(second.fonts, brand.fonts);
    EXPECT_EQ(second.colors, brand.colors);
    EXPECT_EQ(second.fontsSourceName, "Office Fonts");
    EXPECT_EQ(onDisk(), model.designs());

    // An unknown identifier changes nothing and leaves no step; an unknown delete rewrites all the same.
    model.duplicate(ThemeID("missing"), &undo);
    EXPECT_EQ(undo.count(), 3);
    // With the file gone, finding all four designs on disk afterwards proves that the delete wrote
    // it anew. The delete also leaves a step, which takes the count from 3 to 4 although the list
    // is the same.
    std::filesystem::remove(file());
    model.deleteDesign(ThemeID("missing"), &undo);
    EXPECT_EQ(undo.count(), 4);
    EXPECT_EQ(onDisk(), model.designs());
}

TEST_F(StudioTest, ANewDesignIsArialOnTheDefaultColoursAndStaysOutOfTheList) {
    StudioModel model(folder);
    const auto first = model.makeNewDesign();
    EXPECT_EQ(first.name, "New Theme");
    // Making a design neither lists nor stores it. Both happen only once it is passed to save, so
    // dropping it leaves no trace.
    EXPECT_TRUE(model.designs().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
    // Saving the first design takes the name New Theme, which is why the second one is numbered.
    // The number also has to reach the names of its font and colour schemes.
    model.save(first);
    const auto second = model.makeNewDesign();
    EXPECT_EQ(second.name, "New Theme 2");
    EXPECT_EQ(second.fonts.name, "New Theme 2");
    EXPECT_EQ(second.colors.name(), "New Theme 2");
    EXPECT_EQ(second.fonts.major, faces("Arial"));
    EXPECT_EQ(second.fonts.minor, faces("Arial"));
    EXPECT_EQ(second.colors[Themes::ThemeColorSlot::accent1], Themes::ThemeColor::rgb({0x44, 0x72, 0xC4}));
    EXPECT_FALSE(second.fontsSourceName || second.colorsSourceName);
    // A set drops duplicates, so a size of 4 shows that the design, its two schemes and the
    // earlier design all have different identifiers.
    const std::set<std::string> ids{second.id.rawValue, second.fonts.id.rawValue, second.colors.id().rawValue,
                                    first.id.rawValue};
    EXPECT_EQ(ids.size(), 4u);
}

// A folder that cannot be made: the change stays, the user is told, and the next write that works stores it.
TEST_F(StudioTest, AFailedWriteKeepsTheChangeAndTheNextWriteStoresIt) {
    const auto blocked = folder / "Support";
    // The temporary stream closes at the end of the statement and leaves a plain file where the
    // model needs a folder, so its write must fail.
    std::ofstream(blocked) << "not a folder";
    StudioModel model(blocked);
    QUndoStack undo;
    model.save(design("A", "Alpha"), &undo);
    // Stops the test here when there is no message, because the next line dereferences it.
    ASSERT_TRUE(model.lastError());
    EXPECT_TRUE(model.lastError()->starts_with("Your brand themes could not be saved.")) << *model.lastError();
    EXPECT_EQ(names(model.designs()), (std::vector<std::string>{"Alpha"}));
    // The failed write still leaves its undo step, so the user can take the change back even
    // though it never reached the disk.
    EXPECT_EQ(undo.count(), 1);

    std::filesystem::remove(blocked);
    // Once the obstacle is gone the model can create its folder. It writes the whole list, not
    // just the new design, and so Alpha gets stored along with Beta.
    model.save(design("B", "Beta"), &undo);
    std::ifstream stream(blocked / "Theme Designs.json");
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_EQ(names(Themes::ThemeDesignsFile::decode(text)), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(StudioTest, LoadingAMissingOrEmptyFileGivesNoDesignsAndNoMessage) {
    StudioModel model(folder);
    model.load();
    // The second load sees a file holding an empty list, where the first found no file. The stream
    // is a temporary, so its text is on disk before the load starts.
    std::ofstream(file()) << "[]";
    model.load();
    EXPECT_TRUE(model.designs().empty());
    EXPECT_FALSE(model.lastError());
}

// Holds what a page is built from. Each test creates its own page as a local, so these members
// outlive it. The library is not attached here, which makes disconnected the starting state of all
// page and draft tests.
class StudioPageTest : public StudioTest {
protected:
    StudioModel studio{folder};
    LibraryModel library{QString::fromStdString((folder / "settings.conf").string())};
    CommandRelay relay;
    QUndoStack undo;
};

// The query is found anywhere in the name once case and accents are ignored: "brand" matches the
// end of My Brand and the start of Brände, but nothing in Harbour.
TEST_F(StudioPageTest, SearchIgnoresCaseAndAccentsAndKeepsTheStoredOrder) {
    for (const auto& [id, name] : {std::pair{"1", "My Brand"}, {"2", "Harbour"}, {"3", "Br\u00E4nde"}})
        studio.save(design(id, name));
    StudioPage page(studio, library, relay, &undo);
    page.setQuery("brand");
    EXPECT_EQ(names(page.filteredDesigns()), (std::vector<std::string>{"My Brand", "Br\u00E4nde"}));
    page.setQuery("zzz");
    EXPECT_TRUE(page.filteredDesigns().empty());
    // A search without hits is not the same as having no designs, so the empty state must stay
    // away while designs are stored.
    EXPECT_FALSE(page.showsEmptyState());
    page.setQuery("");
    EXPECT_EQ(names(page.filteredDesigns()), (std::vector<std::string>{"My Brand", "Harbour", "Br\u00E4nde"}));
}

TEST_F(StudioPageTest, TheCaptionShowsTheHeadingLatinAndJapaneseFaces) {
    // The separator appears only when both faces are set. A single face stands alone, and with
    // neither the caption is an empty string.
    const std::pair<Themes::ThemeFontSet, std::string> cases[] = {
        {faces("Arial", "Yu Gothic"), "Arial / Yu Gothic"},
        {faces("Arial"), "Arial"},
        {faces(std::nullopt, "Meiryo"), "Meiryo"},
        {faces(std::nullopt), ""},
    };
    for (const auto& [headings, caption] : cases)
        EXPECT_EQ(StudioPage::fontSummary(design("1", "Brand", headings)), caption);
}

TEST_F(StudioPageTest, TheMenusOfferInstallOnlyWhileTheLibraryIsConnected) {
    studio.save(design("1", "Brand"));
    StudioPage page(studio, library, relay, &undo);
    auto actions = page.workspaceActions();
    // Without a selection the commands are left empty, and testing one as a bool tells whether it
    // is offered.
    EXPECT_FALSE(actions.edit || actions.duplicate || actions.deleteItem || actions.install);

    page.setSelection(ThemeID("1"));
    actions = page.workspaceActions();
    EXPECT_TRUE(actions.edit && actions.duplicate && actions.deleteItem);
    // Install is missing although a design is selected, because the library is not connected. The
    // other commands listed here are not offered for a design either.
    EXPECT_FALSE(actions.install || actions.rename || actions.importFiles || actions.exportCopy || actions.reveal);
    actions.duplicate();
    EXPECT_EQ(names(studio.designs()), (std::vector<std::string>{"Brand", "Brand 2"}));
    // Opens Brand and not the new copy, which shows that duplicating did not move the selection.
    actions.edit();
    ASSERT_TRUE(page.editing());
    EXPECT_EQ(page.editing()->name, "Brand");

    actions.deleteItem();
    // The selection still holds the identifier, but no design answers to it any more. When undo
    // brings the design back, the same identifier finds it again without a new selection.
    EXPECT_FALSE(page.selectedDesign());
    EXPECT_EQ(page.selection(), ThemeID("1"));  // the page never clears it itself
    undo.undo();
    EXPECT_EQ(names(studio.designs()), (std::vector<std::string>{"Brand", "Brand 2"}));
    EXPECT_TRUE(page.selectedDesign());
}

TEST_F(StudioPageTest, NewThemeFromTheMenusOpensTheEditorOnlyForThisPage) {
    StudioPage page(studio, library, relay, &undo);
    // A request consists of a target and an identifier, with the target set first. This one is
    // meant for another page, so it must be left in place for that page to take.
    relay.setCreationTarget(SidebarSelection::libraryFonts);
    relay.setCreationID("first");
    EXPECT_FALSE(page.editing());
    EXPECT_EQ(relay.creationTarget(), SidebarSelection::libraryFonts);

    relay.setCreationTarget(SidebarSelection::studioThemes);
    relay.setCreationID("second");
    ASSERT_TRUE(page.editing());
    EXPECT_EQ(page.editing()->name, "New Theme");
    // The page clears the target once it has taken the request, so the same request cannot open a
    // second editor.
    EXPECT_FALSE(relay.creationTarget());

    // The new design enters the list only at this point, and does so as one undo step.
    page.saveEdited(*page.editing());
    EXPECT_EQ(names(studio.designs()), (std::vector<std::string>{"New Theme"}));
    EXPECT_EQ(undo.count(), 1);
}

class StudioDraftTest : public StudioPageTest {};

TEST_F(StudioDraftTest, LibraryChoicesKeepTheDesignsSchemeIdentifiersAndEditsDropTheirCaption) {
    StudioDesignDraft draft(design("1", "Brand"), library);
    // The sample has no Japanese heading face, so the preview falls back to the Latin one.
    EXPECT_EQ(StudioDesignDraft::previewFace(draft.design().fonts.major), "Arial");
    EXPECT_FALSE(draft.fontsCaption() || draft.colorsCaption());
    EXPECT_FALSE(draft.canChooseFonts() || draft.canChooseColors());

    Themes::ThemeFontScheme officeFonts{ThemeID("LIB-F"), "Office Japanese", faces("Calibri", "Yu Gothic"),
                                        faces("Calibri", "Yu Mincho")};
    auto officeColors = defaultColorScheme();
    officeColors.setID(ThemeID("LIB-C"));
    officeColors.setName("Ocean");
    // Changes one colour from the default, so that the comparison below can tell the library's
    // scheme from the one the draft started with.
    officeColors[Themes::ThemeColorSlot::accent1] = Themes::ThemeColor::rgb({0, 0x80, 0x80});
    StudioSamples::connectLibrary(library, folder / "Themes", officeFonts, officeColors);
    // The draft was made before the library was connected, yet it must offer the choices now
    // without being built again.
    ASSERT_TRUE(draft.canChooseFonts() && draft.canChooseColors());

    draft.chooseFonts(0);
    // Choosing the same scheme a second time must not let its identifier LIB-F slip into the
    // design.
    draft.chooseFonts(0);
    draft.chooseColors(0);
    // Only the content is taken from the library. The identifiers stay those of the design, which
    // the samples build from its own as F-1 and C-1.
    EXPECT_EQ(draft.design().fonts.id, ThemeID("F-1"));
    EXPECT_EQ(draft.design().colors.id(), ThemeID("C-1"));
    EXPECT_EQ(draft.design().fonts.major, officeFonts.major);
    EXPECT_EQ(draft.design().colors[Themes::ThemeColorSlot::accent1], officeColors[Themes::ThemeColorSlot::accent1]);
    // With both faces set the preview prefers the Japanese one, Yu Gothic, over Calibri.
    EXPECT_EQ(StudioDesignDraft::previewFace(draft.design().fonts.major), "Yu Gothic");
    EXPECT_EQ(draft.fontsCaption(), "From library: " + library.fontSchemes()[0].displayName);
    EXPECT_EQ(draft.colorsCaption(), "From library: Ocean");

    // The colour editor's scheme is taken as it comes back, identity included; the name it returns is not.
    auto edited = draft.design().colors;
    edited.setID(ThemeID("EDITED"));
    bool closed = false;
    // The save handler must report success through its callback before it returns, as the flag is
    // checked straight away.
    draft.colorEditorSave()("Another Name", edited, [&](bool stored) { closed = stored; });
    EXPECT_TRUE(closed);
    EXPECT_EQ(draft.design().colors.id(), ThemeID("EDITED"));
    EXPECT_EQ(draft.design().name, "Brand");
    // An edited scheme no longer equals the library's, so its caption goes. The fonts were not
    // touched and keep theirs.
    EXPECT_FALSE(draft.colorsCaption());
    EXPECT_TRUE(draft.fontsCaption());
}

TEST_F(StudioDraftTest, SaveNeedsANameBeyondSpacesAndTabs) {
    StudioDesignDraft draft(design("1", "Brand"), library);
    // The wide space U+3000 counts as blank like the plain space and the tab, but a line break
    // alone counts as a name. Leading blanks do no harm as long as something else follows.
    const std::pair<std::string, bool> cases[] = {
        {"", false}, {"   ", false}, {"\t\u3000", false}, {" Brand", true}, {"\n", true}};
    for (const auto& [name, savable] : cases) {
        draft.setName(name);
        EXPECT_EQ(draft.canSave(), savable) << name;
    }
}

}  // namespace
