// Duplicating and importing slides, and writing the copies: decks built in
// code are copied into presentations without a source package, written,
// opened again and compared; the refusals of the copy and of the write; the
// ids of copied masters and layouts; a cancelled import.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCloner.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXWriter.hpp>

#include "CloneInstallation.hpp"
#include "ClonerSteps.hpp"
#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using SlidePPTX::Testing::TestDeck;
using SlidePPTX::Testing::TestSlide;

// Built with false, the codec accepts imports from another deck. One built with true refuses them,
// as RefusesWhatItCannotCopy checks.
const PPTXCodec codec(false);
using Testing::plain;
using Testing::withNotes;
// A fixed id for the slide number field, so that a test can tell whether a copy received a new
// one.
const std::string fieldID = "{11111111-2222-3333-4444-555555555555}";

// The link goes on the first run of the first paragraph, which is where linkOf looks for it. The
// text must therefore produce at least one run.
Element textBox(std::string id, std::string_view text, std::optional<Link> link = std::nullopt) {
    Element result;
    result.id = std::move(id);
    result.kind = Element::Kind::shape;
    result.frame = Rect{36, 36, 400, 80};
    result.isTextBox = true;
    result.name = "Text";
    result.text = TextBody::fromPlainText(text);
    result.text->paragraphs[0].runs[0].link = std::move(link);
    return result;
}

// Five slides s1 to s5. Slide 3 links to slide 5 and to itself, shows its
// number in a field and has notes.
Presentation fiveSlides() {
    std::vector<Slide> slides;
    for (int number = 1; number <= 5; ++number) {
        Slide slide;
        slide.id = "s" + std::to_string(number);
        slide.elements.push_back(textBox("t", "Slide " + std::to_string(number)));
        slides.push_back(slide);
    }
    // The reference is taken after the loop because a further push_back to slides could move the
    // elements and leave it dangling.
    Slide& third = slides[2];
    // The order matters to the tests, which address elements by position: 0 is the title text, 1
    // the link forward, 2 the link to itself and 3 the field.
    third.elements.push_back(textBox("forward", "To five", Link::slide("s5")));
    third.elements.push_back(textBox("self", "To me", Link::slide("s3")));
    Element number = textBox("n", "3");
    std::optional<TextField>& field = number.text->paragraphs[0].runs[0].field;
    field.emplace();
    field->id = fieldID;
    field->type = "slidenum";
    field->cachedText = "3";
    third.elements.push_back(number);
    third.notes = TextBody::fromPlainText("Notes of three");
    return Presentation(Size{960, 540}, std::move(slides), Metadata{});
}

// Another deck, written and read back: its first slide links to its second.
// Read slides take the ids of the package, "256" and "257".
Presentation otherDeck() {
    Slide first;
    first.id = "o1";
    first.elements.push_back(textBox("t", "Imported", Link::slide("o2")));
    Slide second;
    second.id = "o2";
    second.elements.push_back(textBox("t", "Other"));
    const Presentation built(Size{960, 540}, {first, second}, Metadata{});
    // Going through bytes gives the result a source package, unlike the decks built in code. An
    // import from it therefore starts from stored parts.
    return codec.read(codec.write(built, plain).data, withNotes).presentation;
}

// Slides come back with the ids of the package, so callers compare by position or path and not by
// ids such as "s3".
Presentation readBack(const Presentation& presentation) {
    return codec.read(codec.write(presentation, plain).data, withNotes).presentation;
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The slide must have a link at this position, because the optional members are dereferenced
// unchecked. The reference points into the slide and must not outlive it.
const Link& linkOf(const Slide& slide, std::size_t element) {
    return *slide.elements.at(element).text->paragraphs.at(0).runs.at(0).link;
}

// Record paths use the slide id in lower case while the id itself is in upper case. The lambda
// takes an unsigned char because tolower is undefined for negative values.
std::string lower(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
}

TEST(PPTXCloner, DuplicateAndImportWriteAndReadBack) {
    Presentation deck = fiveSlides();
    // Positions count from 0, so 3 puts the copy between s3 and s4 and moves s5 from index 4 to 5.
    const CanonicalText copy = codec.duplicateSlide("s3", deck, 3);
    ASSERT_EQ(deck.slides.size(), 6u);
    EXPECT_EQ(deck.slides[3].id, copy);
    EXPECT_TRUE(std::regex_match(copy.str(), std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
    // Held by value, so the later import into the same deck cannot affect what is compared here.
    const SlideClone record = deck.slideClones.at(copy);
    // A copied part's name joins the new slide's id with a running number, and the slide itself
    // takes number 1.
    EXPECT_EQ(record.slidePath.str(), "ppt/slides/kvclone-" + lower(copy.str()) + "-1.xml");
    // The template layout, master and theme are shared by name; the notes slide is copied.
    for (const auto& [path, bytes] : record.parts) {
        EXPECT_TRUE(path.str().find("kvclone-" + lower(copy.str())) != std::string::npos) << path.str();
    }
    ASSERT_TRUE(record.notesPath);
    EXPECT_TRUE(record.notesPath->str().starts_with("ppt/notesSlides/kvclone-"));
    // The field has a new id in the copied part and in the model.
    const TextField& field = *deck.slides[3].elements[3].text->paragraphs[0].runs[0].field;
    // Two fields must not share an id, so the copy gets a new one. The search in the part's bytes
    // below checks that the model and the stored XML agree on it.
    EXPECT_NE(field.id.str(), fieldID);
    EXPECT_TRUE(std::regex_match(field.id.str(), std::regex("\\{[0-9A-F-]{36}\\}")));
    EXPECT_NE(text(*record.parts.at(record.slidePath)).find(field.id.str()), std::string::npos);

    const Presentation other = otherDeck();
    // Slide 256 links to 257, which is not imported along with it. Without a table that says where
    // the link should lead, the import is refused and the deck keeps its six slides.
    EXPECT_EQ(slideErrorOf([&] { codec.importSlide("256", other, deck, std::nullopt, {}); }),
              SlideError::unsafeEdit("別スライドへのリンクには明示的な対応表が必要です"));
    EXPECT_EQ(deck.slides.size(), 6u);
    // Without a position the slide goes to the end. The table maps ids of the source to ids of the
    // destination, here 257 to s1.
    const CanonicalText imported = codec.importSlide("256", other, deck, std::nullopt, {{{"257", "s1"}}});
    const SlideClone importRecord = deck.slideClones.at(imported);
    // The record holds the link as a slide id and the part it stands in, not as a path. The path
    // is settled when the deck is written, since slides may move or vanish until then.
    ASSERT_EQ(importRecord.links.size(), 1u);
    EXPECT_EQ(importRecord.links[0].slideID, CanonicalText("s1"));
    EXPECT_EQ(importRecord.links[0].part, importRecord.slidePath);
    // From another deck the layout comes with its master, the master's other layouts and its theme.
    std::set<std::string> kinds;
    for (const auto& [path, type] : importRecord.contentTypes) kinds.insert(type.str());
    EXPECT_TRUE(kinds.contains("application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"));
    EXPECT_TRUE(kinds.contains("application/vnd.openxmlformats-officedocument.theme+xml"));

    const WriteResult written = codec.write(deck, plain);
    const Presentation read = codec.read(written.data, withNotes).presentation;
    // Five original slides, one duplicate at index 3 and one import at index 6.
    ASSERT_EQ(read.slides.size(), 7u);
    const auto& paths = read.storage->slidePaths();
    // Links read from a package name the path of the target slide, so expectations are built from
    // paths and not from ids.
    const auto pathOf = [&](std::size_t index) { return paths.at(read.slides[index].id); };
    const Slide& duplicate = read.slides[3];
    EXPECT_EQ(pathOf(3), record.slidePath);
    EXPECT_EQ(duplicate.plainText(), read.slides[2].plainText());
    EXPECT_EQ(linkOf(duplicate, 1), Link::slide(pathOf(5)));  // slide 5 moved one on
    EXPECT_EQ(linkOf(duplicate, 2), Link::slide(pathOf(3)));  // the copy links to itself
    EXPECT_EQ(linkOf(read.slides[2], 2), Link::slide(pathOf(2)));
    ASSERT_TRUE(duplicate.notes);
    EXPECT_EQ(duplicate.notes->plainText(), "Notes of three");
    EXPECT_EQ(read.slides[6].plainText(), "Imported");
    EXPECT_EQ(linkOf(read.slides[6], 0), Link::slide(pathOf(0)));
    EXPECT_EQ(read.slides[6].layoutPath, importRecord.baseline.layoutPath);
    // Writing must not use up the clone records: a second write of the same deck has to give all
    // seven slides again.
    EXPECT_EQ(readBack(deck).slides.size(), 7u);  // every write installs the records again

    // With the variable set, the written deck is also saved to that path. The checks do not depend
    // on it.
    if (const char* out = std::getenv("KELVARA_CLONE_OUTPUT")) {
        Platform::writeFileAtomically(out, *written.data);
    }
}

// The same copies made in a read deck: the edit installs them beside the
// source parts, which keep their bytes, and lists the imported master.
TEST(PPTXCloner, DuplicateAndImportIntoAReadDeck) {
    Presentation deck = readBack(fiveSlides());
    // Reading has replaced s1 to s5 by package ids, so the slide to copy is addressed through its
    // position.
    const CanonicalText copy = codec.duplicateSlide(deck.slides[2].id, deck, 3);
    const Presentation other = otherDeck();
    const CanonicalText imported = codec.importSlide("256", other, deck, std::nullopt, {{{"257", deck.slides[0].id}}});

    const WriteResult written = codec.write(deck, plain);
    const Presentation read = codec.read(written.data, withNotes).presentation;
    ASSERT_EQ(read.slides.size(), 7u);
    const auto& paths = read.storage->slidePaths();
    const auto pathOf = [&](std::size_t index) { return paths.at(read.slides[index].id); };
    EXPECT_EQ(pathOf(3), deck.slideClones.at(copy).slidePath);
    EXPECT_EQ(pathOf(6), deck.slideClones.at(imported).slidePath);
    EXPECT_EQ(read.slides[3].plainText(), read.slides[2].plainText());
    EXPECT_EQ(linkOf(read.slides[3], 1), Link::slide(pathOf(5)));
    EXPECT_EQ(linkOf(read.slides[6], 0), Link::slide(pathOf(0)));
    EXPECT_EQ(read.slides[6].layoutPath, deck.slideClones.at(imported).baseline.layoutPath);
    // The source's own slides are copied as stored.
    const PackageArchive before(deck.storage->data()), after(written.data);
    // Indexes 3 and 6 are left out because they are the duplicate and the import, which have no
    // counterpart in the source.
    for (std::size_t index : {0u, 1u, 2u, 4u, 5u}) {
        EXPECT_EQ(after.read(pathOf(index).str()), before.read(pathOf(index).str())) << index;
    }
    const std::string main = text(after.read("ppt/presentation.xml"));
    // The imported master is listed beside the deck's own; the copies get new slide ids.
    EXPECT_NE(main.find("id=\"2147483650\"></p:sldMasterId>"), std::string::npos) << main;
    // The five slides that were read hold ids 256 to 260, so the first new slide takes 261.
    EXPECT_NE(main.find("id=\"261\""), std::string::npos) << main;

    if (const char* out = std::getenv("KELVARA_CLONE_READ_OUTPUT")) {
        Platform::writeFileAtomically(out, *written.data);
    }
}

// A deck with notes on its one slide, written and read back; each has its own notes master.
Presentation deckWithNotes(std::string_view text) {
    // The slide's own id "n" is lost in the round trip, and the tests import it as "256".
    Slide slide;
    slide.id = "n";
    slide.elements.push_back(textBox("t", text));
    slide.notes = TextBody::fromPlainText("Notes");
    return readBack(Presentation(Size{960, 540}, {slide}, Metadata{}));
}

// Counts the parts of one kind that this record carries itself. The comparison respects case, so
// "slide+xml" matches neither "notesSlide+xml" nor "slideMaster+xml".
std::size_t copiedKinds(const SlideClone& clone, std::string_view suffix) {
    return static_cast<std::size_t>(
        std::count_if(clone.contentTypes.begin(), clone.contentTypes.end(),
                      [&](const auto& entry) { return entry.second.str().ends_with(suffix); }));
}

TEST(PPTXCloner, ImportsFromOneSourceShareWhatEarlierLiveCopiesCarry) {
    const Presentation first = deckWithNotes("First");
    Presentation deck = fiveSlides();
    const CanonicalText one = codec.importSlide("256", first, deck, std::nullopt, {});
    const CanonicalText two = codec.importSlide("256", first, deck, std::nullopt, {});
    // Both references are taken after the second import, so neither was held while that import
    // changed the map.
    const SlideClone& earlier = deck.slideClones.at(one);
    const SlideClone& later = deck.slideClones.at(two);
    EXPECT_EQ(copiedKinds(earlier, "slideMaster+xml"), 1u);
    EXPECT_EQ(copiedKinds(earlier, "notesMaster+xml"), 1u);
    // The slide and its notes are copied again; layout, master, theme and notes master are shared.
    EXPECT_EQ(copiedKinds(later, "slide+xml"), 1u);
    EXPECT_EQ(copiedKinds(later, "notesSlide+xml"), 1u);
    EXPECT_EQ(copiedKinds(later, "slideMaster+xml"), 0u);
    EXPECT_EQ(copiedKinds(later, "notesMaster+xml"), 0u);
    // Sharing means that the second slide refers to the layout under the path the first import
    // gave it, and its record carries no copy of that layout.
    EXPECT_EQ(later.baseline.layoutPath, earlier.baseline.layoutPath);
    // Reading back shows that the second copy's references resolve to parts installed by the
    // first.
    EXPECT_EQ(readBack(deck).slides.size(), 7u);

    // Another source's notes master cannot join the one already copied...
    EXPECT_EQ(slideErrorOf([&] { codec.importSlide("256", deckWithNotes("Third"), deck, std::nullopt, {}); }),
              SlideError::unsafeEdit("別のノートmasterが存在し、書式の整合を確認できません"));
    // ...and once no copy from the first source is shown, nothing of it is shared any more.
    Presentation without = deck;
    // Dropping the last two slides leaves their records in slideClones. The next import must then
    // carry its own master, so what counts for sharing is a slide that is shown and not a record
    // that remains.
    without.slides.resize(5);
    const CanonicalText three = codec.importSlide("256", first, without, std::nullopt, {});
    EXPECT_EQ(copiedKinds(without.slideClones.at(three), "slideMaster+xml"), 1u);
}

TEST(PPTXCloner, CopiedPartsRenewSlideIdentitiesAndKeepEveryOtherByte) {
    TestDeck source;
    // The creationId extension gives the slide an identity of its own, with the value 1234, which
    // a copy must not repeat.
    source.slides[0].body = Testing::shapeTree("") +
                            R"(<p:extLst><p:ext uri="{BB962C8B-B14F-4D97-AF65-F5344CB8AC3E}">)"
                            R"(<p14:creationId xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")"
                            R"( val="1234"/></p:ext></p:extLst>)";
    const Presentation read = codec.read(source.bytes(), withNotes).presentation;
    // The destination takes the source's size, because an import between decks of different sizes
    // is refused.
    Presentation destination(read.size, {}, Metadata{});
    const CanonicalText id = codec.importSlide("256", read, destination, std::nullopt, {});
    const SlideClone& record = destination.slideClones.at(id);
    const std::string slide = text(*record.parts.at(record.slidePath));
    // The value has to go while the element stays: the identity is renewed, not removed.
    EXPECT_EQ(slide.find("val=\"1234\""), std::string::npos);
    EXPECT_NE(slide.find("creationId"), std::string::npos);
    // The layout holds neither, so its bytes are those of the source.
    const std::string layout = "ppt/slideLayouts/kvclone-" + lower(id.str()) + "-2.xml";
    // The running number 2 in the layout's name follows the slide's 1. Comparing whole byte
    // sequences would also reveal a mere reserialisation of the XML.
    EXPECT_EQ(*record.parts.at(layout), PackageArchive(source.bytes()).read("ppt/slideLayouts/slideLayout1.xml"));
    EXPECT_EQ(codec.write(destination, plain).warnings.size(), 0u);
}

// An empty relationship id is no reference: a link that only runs an action,
// and a diagram layout's empty picture slot.
TEST(PPTXCloner, EmptyRelationshipIdsLetSlidesBeDeletedAndDuplicated) {
    TestDeck deck;
    // The link has an empty r:id and acts through its action attribute. If the empty id were
    // looked up as a relationship, nothing would be found and the slide could be neither deleted
    // around nor copied.
    const std::string actionButton =
        R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Next"><a:hlinkClick r:id="")"
        R"( action="ppaction://hlinkshowjump?jump=nextslide"/></p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
        R"(<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>Next</a:t></a:r></a:p></p:txBody></p:sp>)";
    deck.slides[0].body = Testing::shapeTree(actionButton);
    TestSlide second;
    second.id = "257";
    deck.slides.push_back(second);
    const Presentation read = codec.read(deck.bytes(), withNotes).presentation;
    // Copied out as the reference for both halves of the test.
    const Slide linked = read.slides[0];

    Presentation deleted = read;
    deleted.slides.pop_back();
    const Presentation afterDeletion = readBack(deleted);
    ASSERT_EQ(afterDeletion.slides.size(), 1u);
    // The remaining slide has to equal the one read before, its id included, although the package
    // was rewritten around it.
    EXPECT_EQ(afterDeletion.slides[0], linked);

    // Markup of an unknown namespace outside the slides keeps slides from
    // being deleted, but not from being copied.
    deck.parts["ppt/diagrams/layout1.xml"] = {
        R"(<dgm:layoutDef xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" xmlns:r=")" + deck.r() +
            R"("><dgm:layoutNode name="n"><dgm:shape type="rect" r:blip=""/></dgm:layoutNode></dgm:layoutDef>)",
        "application/vnd.openxmlformats-officedocument.drawingml.diagramLayout+xml"};
    // The deck is read again because the diagram layout was added to its parts after the first
    // read. Its r:blip is empty as well.
    Presentation duplicated = codec.read(deck.bytes(), withNotes).presentation;
    codec.duplicateSlide("256", duplicated, 1);
    const WriteResult written = codec.write(duplicated, plain);
    const Presentation afterDuplication = codec.read(written.data, withNotes).presentation;
    ASSERT_EQ(afterDuplication.slides.size(), 3u);
    // The copy has an id of its own, so just the elements are compared.
    EXPECT_EQ(afterDuplication.slides[1].elements, linked.elements);
    const CanonicalText& copyPath = afterDuplication.storage->slidePaths().at(afterDuplication.slides[1].id);
    // Looking into the copied part itself shows that the action survives in the stored XML.
    EXPECT_NE(text(PackageArchive(written.data).read(copyPath.str())).find("ppaction://hlinkshowjump?jump=nextslide"),
              std::string::npos);
}

TEST(PPTXCloner, RefusesWhatItCannotCopy) {
    // Imports the first slide into an empty deck of the same size, so that neither a size mismatch
    // nor an existing part can be the reason for a refusal. The result is empty if the import goes
    // through.
    const auto importFirst = [](const TestDeck& deck) {
        const Presentation source = codec.read(deck.bytes(), withNotes).presentation;
        Presentation destination(source.size, {}, Metadata{});
        return slideErrorOf([&] { codec.importSlide("256", source, destination, std::nullopt, {}); });
    };
    TestDeck externalPicture;
    // Just the relationship is added and the slide's body is left alone, so the refusal comes from
    // what the slide's relationships list. The following three decks work the same way.
    externalPicture.slides[0].relationships = R"(<Relationship Id="rIdX" Type=")" +
                                              externalPicture.relationshipType("image") +
                                              R"(" Target="http://example.com/a.png" TargetMode="External"/>)";
    TestDeck tags;
    tags.slides[0].relationships =
        Testing::relationshipEntry("rIdT", tags.relationshipType("tags"), "../tags/tag1.xml");
    tags.parts["ppt/tags/tag1.xml"] = {"<tagLst/>",
                                       "application/vnd.openxmlformats-officedocument.presentationml.tags+xml"};
    TestDeck diagram;
    diagram.slides[0].relationships =
        Testing::relationshipEntry("rIdD", diagram.relationshipType("diagramData"), "../diagrams/data1.xml");
    diagram.parts["ppt/diagrams/data1.xml"] = {"<dataModel/>", ""};
    TestDeck twoSlides;
    twoSlides.slides.emplace_back().id = "257";
    // A relationship to another slide counts as a link, even though no markup is added that uses
    // it. It needs a table entry like a link in the text.
    twoSlides.slides[0].relationships =
        Testing::relationshipEntry("rIdS", twoSlides.relationshipType("slide"), "slide2.xml");
    EXPECT_EQ(importFirst(externalPicture), SlideError::unsafeEdit("外部資源の取り込みは未対応です"));
    EXPECT_EQ(importFirst(tags), SlideError::unsafeEdit("取り込み未対応のrelationship: tags"));
    EXPECT_EQ(importFirst(diagram), SlideError::unsafeEdit("取り込み未対応のrelationship: diagramData"));
    EXPECT_EQ(importFirst(twoSlides), SlideError::unsafeEdit("別スライドへのリンクには明示的な対応表が必要です"));

    // A Strict slide into a presentation without a source package.
    const char* sourceDir = std::getenv("TAVOLIN_SOURCE_DIR");
    // Without the environment variable the fixture is looked up from the current directory, so the
    // test then has to run from the source root.
    const std::filesystem::path strictDeck = std::filesystem::path(sourceDir ? sourceDir : ".") /
                                             "Dependencies/Kelvara/Sources/SlidePPTX/tests/fixtures/strict-deck.pptx";
    const Presentation strict =
        codec.read(std::make_shared<const Bytes>(Platform::readFile(strictDeck)), withNotes).presentation;
    // Equal sizes again, which leaves the Strict profile as the reason for the refusal.
    Presentation destination(strict.size, {}, Metadata{});
    EXPECT_EQ(slideErrorOf([&] { codec.importSlide("256", strict, destination, std::nullopt, {}); }),
              SlideError::unsafeEdit("OOXMLプロファイルが異なる取り込みは未対応です"));

    // The checks made before anything is copied.
    Presentation deck = fiveSlides();
    const Presentation other = otherDeck();
    // The width of 720 differs from the 960 of the other deck, while the height stays the same.
    Presentation narrow = fiveSlides();
    narrow.size.width = 720;
    // The calls are stored and run in the loop below, all against the same deck. That works
    // because a refused call must leave it unchanged, which the last two checks confirm.
    const std::vector<std::pair<std::function<void()>, SlideError>> cases = {
        {[&] { codec.duplicateSlide("s1", deck, -1); }, SlideError::invalidModel("取り込みの挿入位置が不正です")},
        {[&] { codec.duplicateSlide("s1", deck, 6); }, SlideError::invalidModel("取り込みの挿入位置が不正です")},
        {[&] { codec.duplicateSlide("nope", deck, std::nullopt); }, SlideError::slideNotFound("nope")},
        {[&] { codec.importSlide("257", other, narrow, std::nullopt, {}); },
         SlideError::unsafeEdit("異なるスライド寸法の取り込みは未対応です")},
        {[&] { PPTXCodec(true).importSlide("257", other, deck, std::nullopt, {}); },
         SlideError::unsafeEdit("別文書の取り込みはPPTX同士に限ります")},
        {[&] {
             // The target s1 exists, so the fault lies in the key: 256 is the slide being imported
             // and not one that it links to.
             codec.importSlide("256", other, deck, std::nullopt, {{{"256", "s1"}}});
         },
         SlideError::invalidModel("スライドリンク対応表の対象が不正です")},
        {[&] {
             // Here the key is right, but the destination has no slide named "gone".
             codec.importSlide("256", other, deck, std::nullopt, {{{"257", "gone"}}});
         },
         SlideError::invalidModel("スライドリンク対応表の対象が不正です")},
    };
    for (const auto& [call, expected] : cases) {
        SCOPED_TRACE(expected.description());
        EXPECT_EQ(slideErrorOf(call), expected);
    }
    // A refused call must leave neither a slide nor a clone record behind.
    EXPECT_EQ(deck.slides.size(), 5u);
    EXPECT_TRUE(deck.slideClones.empty());
}

TEST(PPTXCloner, ACancelledImportLeavesTheDestinationAsItWas) {
    Presentation deck = fiveSlides();
    // This copy serves twice: as the source of the import and as the state the destination must
    // still have afterwards.
    const Presentation before = deck;
    const Platform::CancellationToken token;
    // The scope makes the token the current one for this block, which is how the import sees it
    // without receiving it as an argument.
    const Platform::CancellationScope scope(token);
    bool wrote = false;
    // The callback runs in the course of the import, so cancelling from within it interrupts work
    // that has begun. The flag proves that this point was reached; otherwise a cancellation before
    // the start would pass the test too.
    EXPECT_THROW(PPTXCloner::importSlide("s2", before, deck, std::nullopt, {}, true, PresentationFormat::pptx,
                                         [&] {
                                             wrote = true;
                                             token.cancel();
                                         }),
                 Platform::CancellationError);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(deck.slides, before.slides);
    EXPECT_TRUE(deck.slideClones.empty());
}

TEST(PPTXWriterClones, CopiedMastersAndLayoutsTakeIdsNoOtherMasterOrLayoutUses) {
    const Presentation other = otherDeck();
    Presentation deck = fiveSlides();
    // Slide 257 has no links, so an empty table is enough.
    codec.importSlide("257", other, deck, std::nullopt, {});
    const PackageArchive archive(codec.write(deck, plain).data);
    const auto root = MarkupNode::parse(archive.read("ppt/presentation.xml"), "p", {});
    std::vector<std::string> masters;
    // Each entry must have an id, because the attribute is dereferenced unchecked.
    for (const auto& entry : root->child("sldMasterIdLst")->children()) masters.push_back(*entry->attr("id"));
    // The template master holds 2147483648 and its layout 2147483649.
    EXPECT_EQ(masters, (std::vector<std::string>{"2147483648", "2147483650"}));
    // The folder and prefix together pick the copied master and not its relationship part, which
    // lies in a _rels folder.
    const std::string copiedMaster = [&] {
        for (const std::string& path : archive.paths()) {
            if (path.starts_with("ppt/slideMasters/kvclone-") && path.ends_with(".xml")) return path;
        }
        return std::string();
    }();
    const auto master = MarkupNode::parse(archive.read(copiedMaster), copiedMaster, {});
    // Masters and layouts draw on one series of ids. The copied master took 2147483650, so its
    // layout gets the next number.
    EXPECT_EQ(*master->descendants("sldLayoutId").at(0)->attr("id"), "2147483651");
}

TEST(PPTXWriterClones, CopiedMastersAreListedOnceInAMasterListMadeOnlyWhenNeeded) {
    const auto presentationPart = [](std::string_view children) {
        return MarkupNode::fragment("<p:presentation>" + std::string(children) + "</p:presentation>");
    };
    // Joins id and relationship id so that one comparison covers both, and returns an empty list
    // if there is no master list.
    const auto masterIDs = [](const MarkupNode& root) {
        std::vector<std::string> ids;
        if (const auto list = root.child("sldMasterIdLst")) {
            for (const auto& entry : list->children()) ids.push_back(*entry->attr("id") + " " + *entry->rel("id"));
        }
        return ids;
    };
    Presentation deck = fiveSlides();
    // This writer is built before the import, so its deck holds no clones and registering must
    // leave the markup as it was, without an empty list.
    PPTXWriter untouched(deck, PresentationFormat::pptx, plain);
    const auto bare = presentationPart(R"(<p:sldSz cx="1" cy="1"/>)");
    const auto noRelationships = untouched.output.relationships("ppt/presentation.xml");
    registerClonedMasters(untouched, *bare, *noRelationships, false);
    EXPECT_EQ(bare->xml(), presentationPart(R"(<p:sldSz cx="1" cy="1"/>)")->xml());

    codec.importSlide("257", otherDeck(), deck, std::nullopt, {});
    PPTXWriter writer(deck, PresentationFormat::pptx, plain);
    // The copied parts have to be in the output before their masters are registered.
    installClones(writer);
    const auto rels = writer.output.relationships("ppt/presentation.xml");
    registerClonedMasters(writer, *bare, *rels, false);
    // The second call with the same markup and relationships must add nothing, which the single
    // entry below confirms.
    registerClonedMasters(writer, *bare, *rels, false);
    // The new list goes before p:sldSz, as the schema's order of children requires.
    EXPECT_EQ(bare->children().front()->name(), "sldMasterIdLst");
    EXPECT_EQ(masterIDs(*bare), std::vector<std::string>{"2147483648 kvrId1"});

    // One entry has the id "x", which is no number. It must neither stop the registration nor be
    // changed.
    const auto listed = presentationPart(R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId9"/>)"
                                         R"(<p:sldMasterId id="x" r:id="rId8"/></p:sldMasterIdLst>)");
    const auto otherRels = writer.output.relationships("ppt/presentation.xml");
    registerClonedMasters(writer, *listed, *otherRels, false);
    // The existing entries keep their place and the copy is appended. With 2147483648 taken, it
    // gets 2147483649.
    EXPECT_EQ(masterIDs(*listed), (std::vector<std::string>{"2147483648 rId9", "x rId8", "2147483649 kvrId1"}));
}

TEST(PPTXWriterClones, InstallationRefusesClashesDeletedTargetsAndMissingDependencies) {
    const Presentation other = otherDeck();
    Presentation deck = fiveSlides();
    const CanonicalText imported = codec.importSlide("256", other, deck, std::nullopt, {{{"257", "s1"}}});
    const SlideClone record = deck.slideClones.at(imported);
    // Adds a record under a key that belongs to no slide. Such a record is still installed, so the
    // write meets its parts as well.
    const auto withClone = [&](const std::string& key, SlideClone clone) {
        Presentation changed = deck;
        changed.slideClones[CanonicalText(key)] = std::move(clone);
        return changed;
    };
    // The same parts under a second record. Its links are cleared so that it differs from the
    // original in nothing but what the following variants change.
    SlideClone same = record;
    same.links.clear();
    // One byte in place of the slide's XML, at a path the first record also uses, produces the
    // clash.
    SlideClone clashing = same;
    clashing.parts[record.slidePath] = std::make_shared<const Bytes>(Bytes{'x'});
    const std::string relsPath = OPCPackage::relationshipPart(record.slidePath.str());
    // This record holds a relationship part alone. The external entry needs no target in the
    // package, while the internal one points to a picture that no part supplies.
    SlideClone dangling = same;
    dangling.parts = {{CanonicalText("ppt/slides/_rels/dangling.xml.rels"),
                       std::make_shared<const Bytes>(Testing::bytesOf(Testing::relationshipsXML(
                           R"(<Relationship Id="a" Type="t" Target="http://x" TargetMode="External"/>)"
                           R"(<Relationship Id="b" Type="t" Target="/ppt/media/none.png"/>)")))}};
    // Erasing the first slide removes s1, the target of the imported slide's link.
    Presentation withoutTarget = deck;
    withoutTarget.slides.erase(withoutTarget.slides.begin());
    // The import was appended, so removing the last slide hides the copy while its record stays in
    // the deck.
    Presentation withoutCopy = deck;
    withoutCopy.slides.pop_back();

    EXPECT_EQ(slideErrorOf([&] { codec.write(withClone("zz", clashing), plain); }),
              SlideError::unsafeEdit("取り込みpartのパスが衝突しました"));
    // Two records may carry the same path as long as the bytes are equal, as happens here. A clash
    // is a matter of different content.
    EXPECT_EQ(slideErrorOf([&] { codec.write(withClone("zz", same), plain); }), std::nullopt);
    EXPECT_EQ(slideErrorOf([&] { codec.write(withoutTarget, plain); }),
              SlideError::unsafeEdit("取り込みスライドのリンク先が削除されています"));
    // The error names the part that owns the relationships, derived from the path of the .rels
    // part.
    EXPECT_EQ(slideErrorOf([&] { codec.write(withClone("zz", dangling), plain); }),
              SlideError::invalidRelationship("ppt/slides/dangling.xml", "取り込み依存先がありません"));
    // A copy no longer shown is still installed, and its link still aimed.
    const PackageArchive archive(codec.write(withoutCopy, plain).data);
    EXPECT_NO_THROW(archive.read(record.slidePath.str()));
    EXPECT_NE(text(archive.read(relsPath)).find("slide1.xml"), std::string::npos);
    // A copy changed since it was made has its part patched.
    Presentation edited = deck;
    // The edit is made in the model after the import, so the recorded bytes still hold the frame
    // at 36, 36. Reading back 72, 72 shows that the write applied the change on top of them.
    edited.slides.back().elements.at(0).frame = Rect{72, 72, 400, 80};
    EXPECT_EQ(readBack(edited).slides.back().elements.at(0).frame, (Rect{72, 72, 400, 80}));
}

}  // namespace
}  // namespace SlidePPTX
