#include <gtest/gtest.h>

#include <algorithm>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "AdvancedReaderFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlidePPTX::Testing;
using Kind = PackageReference::Kind;
using Knowledge = PackageReference::Knowledge;

const std::string notesPart = "ppt/notesSlides/notesSlide1.xml";
const std::string pNS = "http://schemas.openxmlformats.org/presentationml/2006/main";
const std::string aNS = "http://schemas.openxmlformats.org/drawingml/2006/main";
const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string shapeTreePath = "{" + pNS + "}sld[1]/{" + pNS + "}cSld[1]/{" + pNS + "}spTree[1]";

Element element(const std::string& id, Element::Kind kind = Element::Kind::shape, std::vector<Element> children = {}) {
    Element made;
    made.id = id;
    made.kind = kind;
    made.children = std::move(children);
    return made;
}

// The slide as read: a shape, a group holding a picture, a connector.
std::vector<Element> slideElements() {
    return {element("2"), element("g3", Element::Kind::group, {element("0004", Element::Kind::image)}),
            element("5", Element::Kind::connector)};
}

const std::string shapeTree =
    R"(<p:nvGrpSpPr/><p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id="2" name="s"/></p:nvSpPr></p:sp>)"
    R"(<p:grpSp><p:nvGrpSpPr/><p:grpSpPr/><p:pic><p:blipFill><a:blip r:embed="rId1"/></p:blipFill></p:pic></p:grpSp>)"
    R"(<p:cxnSp><p:nvCxnSpPr><p:cNvCxnSpPr><a:stCxn id="2" idx="0"/></p:cNvCxnSpPr></p:nvCxnSpPr></p:cxnSp>)";

std::string slideXML(const std::string& tree, const std::string& afterTree = "") {
    return R"(<p:sld xmlns:p=")" + pNS + R"(" xmlns:a=")" + aNS +
           R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
           R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")"
           R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:x="urn:example:unknown">)"
           R"(<p:cSld><p:spTree>)" +
           tree + "</p:spTree></p:cSld>" + afterTree + "</p:sld>";
}

const std::string timingAndExtensions =
    R"(<p:timing><p:tnLst><p:par><p:cTn id="1"><p:tgtEl><p:spTgt spid="2"/></p:tgtEl></p:cTn></p:par></p:tnLst>)"
    R"(</p:timing><p:extLst><p:ext uri="{X}"><p14:creationId val="4294967295"/></p:ext></p:extLst>)";

struct InventoryDeck {
    std::map<std::string, std::string> parts = {
        {slidePart, slideXML(shapeTree, timingAndExtensions)},
        {notesPart, R"(<p:notes xmlns:p=")" + pNS + R"("/>)"},
        {"ppt/notesSlides/_rels/notesSlide1.xml.rels",
         relationshipsXML(standardRelationship("rId1", "slide", "../slides/slide1.xml"))},
        {"docProps/thumbnail.jpeg", "JPEG"},
    };
    std::vector<Element> elements = slideElements();
    PackageLimits limits;

    Preservation preservation() const {
        const SharedBytes data = packageBytes(deckWith(parts));
        Slide slide;
        slide.id = "256";
        slide.elements = elements;
        Slide unplaced;
        unplaced.id = "300";
        unplaced.elements = {element("7")};
        return Preservation(data, PackageArchive(data, limits), "ppt/presentation.xml", limits, Size{720, 540},
                            {slide, unplaced}, Metadata(), Theme::defaultTheme(), {{"256", slidePart}},
                            {{"256", notesPart}}, false, std::nullopt);
    }

    PackageGraph graph() const { return PPTXInventory::build(preservation()); }
};

const PackageReference* findReference(const PackageGraph& graph, Kind kind, const std::string& path,
                                      const std::optional<std::string>& attribute = std::nullopt,
                                      const std::string& sourcePart = slidePart) {
    for (const PackageReference& reference : graph.references) {
        if (reference.kind == kind && reference.location.path == CanonicalText(path) &&
            reference.sourcePart == CanonicalText(sourcePart) &&
            (!attribute || reference.location.attribute == CanonicalText(*attribute))) {
            return &reference;
        }
    }
    return nullptr;
}

TEST(PackageInventory, IdentitiesFollowTheSlidesAsReadDepthFirst) {
    const PackageGraph graph = InventoryDeck().graph();
    EXPECT_EQ(graph.identities, (std::vector<SourceIdentity>{
                                    {"256", std::nullopt, slidePart, CanonicalText("256")},
                                    {"256", CanonicalText("2"), slidePart, CanonicalText("2")},
                                    {"256", CanonicalText("g3"), slidePart, std::nullopt},
                                    {"256", CanonicalText("0004"), slidePart, CanonicalText("0004")},
                                    {"256", CanonicalText("5"), slidePart, CanonicalText("5")},
                                }));
}

TEST(PackageInventory, RelationshipEntriesComeInPathThenIdOrderWithTheirSourcesAndSlides) {
    InventoryDeck deck;
    deck.parts["ppt/slides/_rels/slide1.xml.rels"] =
        relationshipsXML(standardRelationship("rId2", "hyperlink", "https://example.com/", "External") +
                         standardRelationship("rId10", "notesSlide", "../notesSlides/notesSlide1.xml") +
                         standardRelationship("rId1", "image", "../media/image1.png") +
                         relationshipEntry("rId3", "urn:example:other/image", "../media/image1.png"));
    const PackageGraph graph = deck.graph();

    std::vector<std::pair<std::string, std::string>> entries;
    for (const PackageReference& reference : graph.references) {
        if (reference.kind == Kind::relationship) entries.emplace_back(reference.sourcePart, reference.value);
    }
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{
                           {"", "ppt/presentation.xml"},
                           {"ppt/presentation.xml", "slides/slide1.xml"},
                           {notesPart, "../slides/slide1.xml"},
                           {slidePart, "../media/image1.png"},
                           {slidePart, "../notesSlides/notesSlide1.xml"},
                           {slidePart, "https://example.com/"},
                           {slidePart, "../media/image1.png"},
                       }));

    const PackageReference* link =
        findReference(graph, Kind::relationship, "{" + rels + "}Relationships[1]/{" + rels + "}Relationship[@Id=rId2]");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->location.part, CanonicalText("ppt/slides/_rels/slide1.xml.rels"));
    EXPECT_EQ(link->location.attribute, CanonicalText("Target"));
    EXPECT_EQ(link->location.slideID, CanonicalText("256"));
    EXPECT_EQ(link->relationshipType, CanonicalText("hyperlink"));
    EXPECT_TRUE(link->isExternal);
    EXPECT_FALSE(link->targetPart);
    EXPECT_EQ(link->knowledge, Knowledge::known);

    // A type under no standard base keeps its full text and is not understood.
    const PackageReference* other =
        findReference(graph, Kind::relationship, "{" + rels + "}Relationships[1]/{" + rels + "}Relationship[@Id=rId3]");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->relationshipType, CanonicalText("urn:example:other/image"));
    EXPECT_EQ(other->knowledge, Knowledge::unknown);
    EXPECT_EQ(other->targetPart, CanonicalText("ppt/media/image1.png"));

    const PackageReference& root = graph.references.front();
    EXPECT_EQ(root.location.part, CanonicalText("_rels/.rels"));
    EXPECT_FALSE(root.location.slideID);
    EXPECT_FALSE(graph.references[1].location.slideID);
    EXPECT_EQ(graph.references[2].location.slideID, CanonicalText("256"));  // the notes part's own relationships

    EXPECT_EQ(graph.uninspectedParts, (std::vector<CanonicalText>{"docProps/thumbnail.jpeg", "ppt/media/image1.png"}));
    ASSERT_FALSE(graph.parts.empty());
    EXPECT_EQ(graph.parts, OPCPackage(packageBytes(deckWith(deck.parts))).parts());
}

TEST(PackageInventory, AttributesOfASlideBecomeKnownOrUnknownReferencesInsideTheirElements) {
    const PackageGraph graph = InventoryDeck().graph();
    const std::string picture =
        shapeTreePath + "/{" + pNS + "}grpSp[1]/{" + pNS + "}pic[1]/{" + pNS + "}blipFill[1]/{" + aNS + "}blip[1]";
    const PackageReference* blip = findReference(graph, Kind::relationshipAttribute, picture);
    ASSERT_TRUE(blip);
    EXPECT_EQ(blip->knowledge, Knowledge::known);
    EXPECT_EQ(blip->sourcePart, CanonicalText(slidePart));
    EXPECT_EQ(blip->location.elementID, CanonicalText("0004"));
    EXPECT_EQ(blip->location.slideID, CanonicalText("256"));
    EXPECT_EQ(blip->relationshipType, CanonicalText("image"));
    EXPECT_EQ(blip->targetPart, CanonicalText("ppt/media/image1.png"));

    const std::string connectorStart = shapeTreePath + "/{" + pNS + "}cxnSp[1]/{" + pNS + "}nvCxnSpPr[1]/{" + pNS +
                                       "}cNvCxnSpPr[1]/{" + aNS + "}stCxn[1]";
    const PackageReference* connector = findReference(graph, Kind::connector, connectorStart);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->targetElementID, CanonicalText("2"));
    EXPECT_EQ(connector->targetPart, CanonicalText(slidePart));
    EXPECT_EQ(connector->location.elementID, CanonicalText("5"));

    const std::string target = "{" + pNS + "}sld[1]/{" + pNS + "}timing[1]/{" + pNS + "}tnLst[1]/{" + pNS +
                               "}par[1]/{" + pNS + "}cTn[1]/{" + pNS + "}tgtEl[1]/{" + pNS + "}spTgt[1]";
    const PackageReference* timing = findReference(graph, Kind::timing, target);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->targetElementID, CanonicalText("2"));
    EXPECT_FALSE(timing->location.elementID);

    // Declared identifiers (cNvPr, cTn, sldId) are no references; the known
    // p14 creation id makes no scope.
    EXPECT_FALSE(findReference(graph, Kind::unknown,
                               shapeTreePath + "/{" + pNS + "}sp[1]/{" + pNS + "}nvSpPr[1]/{" + pNS + "}cNvPr[1]"));
    const PackageReference* slideID =
        findReference(graph, Kind::relationshipAttribute,
                      "{" + pNS + "}presentation[1]/{" + pNS + "}sldIdLst[1]/{" + pNS + "}sldId[1]", std::nullopt,
                      "ppt/presentation.xml");
    ASSERT_TRUE(slideID);
    EXPECT_EQ(slideID->knowledge, Knowledge::known);
    EXPECT_FALSE(slideID->location.slideID);
    for (const PackageReference& reference : graph.references) EXPECT_NE(reference.kind, Kind::unknown);
    EXPECT_TRUE(graph.unresolvedScopes.empty());
}

TEST(PackageInventory, ForeignMarkupBecomesUnresolvedScopesWithUnknownReferences) {
    InventoryDeck deck;
    deck.parts[slidePart] = slideXML(
        shapeTree + R"(<mc:AlternateContent><mc:Choice Requires="p14"><p:sp/></mc:Choice></mc:AlternateContent>)",
        R"(<p:extLst><p:ext uri="{Y}"><x:feature r:embed="rId1" x:shapeRef="7"/><p14:creationId val="4294967296"/>)"
        R"(</p:ext></p:extLst>)");
    deck.parts["ppt/presentation.xml"] =
        R"(<p:presentation xmlns:p=")" + pNS +
        R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:x="urn:example:unknown">)"
        R"(<p:sldIdLst x:authorId="a" target="t"><p:sldId id="256" r:id="rId2"/></p:sldIdLst></p:presentation>)";
    deck.elements.push_back(element("alt", Element::Kind::opaque));
    const PackageGraph graph = deck.graph();

    std::vector<std::pair<std::string, std::optional<std::string>>> scopes;
    for (const ReferenceLocation& scope : graph.unresolvedScopes) {
        // The last step: every step ends in "]" and the next one follows a "/".
        scopes.emplace_back(scope.path.str().substr(scope.path.str().rfind("]/") + 2),
                            scope.attribute ? std::optional<std::string>(scope.attribute->str()) : std::nullopt);
    }
    const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
    const std::string p14NS = "http://schemas.microsoft.com/office/powerpoint/2010/main";
    EXPECT_EQ(scopes, (std::vector<std::pair<std::string, std::optional<std::string>>>{
                          {"{" + pNS + "}sldIdLst[1]", "target"},
                          {"{" + pNS + "}sldIdLst[1]", "urn:example:unknown|authorId"},
                          {"{" + mc + "}AlternateContent[1]", std::nullopt},
                          {"{" + mc + "}Choice[1]", std::nullopt},
                          {"{urn:example:unknown}feature[1]", std::nullopt},
                          {"{" + p14NS + "}creationId[1]", std::nullopt},
                      }));
    EXPECT_EQ(graph.unresolvedScopes[2].elementID, CanonicalText("alt"));
    EXPECT_EQ(graph.unresolvedScopes[3].elementID, CanonicalText("alt"));
    EXPECT_FALSE(graph.unresolvedScopes[4].elementID);

    // r:embed on an extension element is understood as a relationship but not as a use.
    const std::string feature =
        "{" + pNS + "}sld[1]/{" + pNS + "}extLst[1]/{" + pNS + "}ext[1]/{urn:example:unknown}feature[1]";
    const PackageReference* embed = findReference(graph, Kind::relationshipAttribute, feature);
    ASSERT_TRUE(embed);
    EXPECT_EQ(embed->knowledge, Knowledge::unknown);
    const PackageReference* ref = findReference(graph, Kind::unknown, feature, "urn:example:unknown|shapeRef");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->value, CanonicalText("7"));
    EXPECT_FALSE(ref->targetPart);
    EXPECT_EQ(ref->sourcePart, CanonicalText(slidePart));
}

TEST(PackageInventory, ARelationshipsFileOutsideARelsFolderIsWalkedAsXML) {
    InventoryDeck deck;
    deck.parts["data.rels"] =
        R"(<Relationships xmlns=")" + rels + R"("><Relationship Id="rId1" Target="x"/>)" + "</Relationships>";
    const PackageGraph graph = deck.graph();
    // As plain XML, "Id" only looks like a reference and "Target" not even that.
    const std::string entry = "{" + rels + "}Relationships[1]/{" + rels + "}Relationship[1]";
    const PackageReference* walked = findReference(graph, Kind::unknown, entry, "Id", "data.rels");
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->location.part, CanonicalText("data.rels"));
    EXPECT_EQ(findReference(graph, Kind::unknown, entry, "Target", "data.rels"), nullptr);
}

TEST(PackageInventory, MisalignedShapeTreesAndDanglingRelationshipAttributesFailTheBuild) {
    InventoryDeck misaligned;
    misaligned.parts[slidePart] =
        slideXML(shapeTree + R"(<mc:AlternateContent/>)", timingAndExtensions);  // one candidate more
    EXPECT_EQ(slideErrorOf([&] { misaligned.graph(); }), SlideError::unsafeEdit("原本要素の位置対応が不明です"));

    InventoryDeck groupMismatch;
    groupMismatch.elements[1].children.push_back(element("9"));
    EXPECT_EQ(slideErrorOf([&] { groupMismatch.graph(); }), SlideError::unsafeEdit("原本要素の位置対応が不明です"));

    InventoryDeck dangling;
    dangling.parts[slidePart] = slideXML(shapeTree + R"(<p:sp><a:hlinkClick r:id="rId404"/></p:sp>)");
    dangling.elements.push_back(element("6"));
    EXPECT_EQ(slideErrorOf([&] { dangling.graph(); }),
              SlideError::invalidRelationship(slidePart, "XML属性の参照がありません: rId404"));
}

TEST(PackageInventory, AGraphThatWouldOutgrowThePackageLimitsFailsInsteadOfExhaustingMemory) {
    // Every element of an unknown namespace is a scope whose path repeats all the steps above it.
    InventoryDeck deck;
    std::string deep;
    for (int level = 0; level < 120; ++level) deep += "<x:e>";
    for (int level = 0; level < 120; ++level) deep += "</x:e>";
    deck.parts["ppt/deep.xml"] = R"(<x:root xmlns:x="urn:example:unknown">)" + deep + "</x:root>";
    std::int64_t expanded = 0;
    for (const auto& [path, bytes] : deckWith(deck.parts)) expanded += static_cast<std::int64_t>(bytes.size());
    deck.limits.maxExpandedBytes = expanded + 4096;
    EXPECT_EQ(slideErrorOf([&] { deck.graph(); }), SlideError::limitExceeded("参照一覧の大きさ: ppt/deep.xml"));

    deck.parts.erase("ppt/deep.xml");
    EXPECT_NO_THROW(deck.graph());
}

TEST(PackageInventory, SlideIdentityAndImageSettingElementsAreRecognisedOnlyInTheirExactForm) {
    const std::string p14NS = R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")";
    const struct {
        std::string xml;
        bool metadata;
        bool image;
    } cases[] = {
        {R"(<p14:creationId val="4294967295"/>)", true, false},
        {R"(<p14:modId val="+0012"/>)", true, false},
        {R"(<p14:creationId val="-000"/>)", true, false},
        {R"(<p14:creationId val="4294967296"/>)", false, false},
        {R"(<p14:creationId val="-1"/>)", false, false},
        {R"(<p14:creationId val=""/>)", false, false},
        {R"(<p14:creationId val="1" extra="2"/>)", false, false},
        {R"(<p14:creationId val="1"><p14:x/></p14:creationId>)", false, false},
        {R"(<p:creationId val="1"/>)", false, false},
        {R"(<p14:defaultImageDpi val="220"/>)", false, true},
        {R"(<p14:defaultImageDpi val="2.5"/>)", false, false},
        {R"(<p14:discardImageEditData val="true"/>)", false, true},
        {R"(<p14:discardImageEditData val="0"/>)", false, true},
        {R"(<p14:discardImageEditData val="on"/>)", false, false},
    };
    for (const auto& [xml, metadata, image] : cases) {
        SCOPED_TRACE(xml);
        const auto element = node(xml);
        EXPECT_EQ(PPTXInventory::metadataID(*element), metadata);
        EXPECT_EQ(PPTXInventory::imageSetting(*element), image);
    }
}

TEST(PackageInventory, RelationshipPartsNameTheirSource) {
    const struct {
        std::string path;
        std::optional<std::string> source;
    } cases[] = {
        {"_rels/.rels", ""},
        {"ppt/slides/_rels/slide3.xml.rels", "ppt/slides/slide3.xml"},
        {"ppt//slides/_rels/slide3.xml.rels", "ppt/slides/slide3.xml"},
        {"_rels/presentation.xml.rels", "presentation.xml"},
        {"data.rels", std::nullopt},
        {"ppt/_rels/notes.txt", std::nullopt},
        {"ppt/rels/slide.xml.rels", std::nullopt},
    };
    for (const auto& [path, source] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PPTXInventory::relationshipSource(path), source);
    }
    EXPECT_TRUE(PPTXInventory::knownNamespace("http://purl.oclc.org/ooxml/drawingml/chart"));
    EXPECT_FALSE(PPTXInventory::knownNamespace("http://schemas.openxmlformats.org/markup-compatibility/2006"));
    EXPECT_FALSE(PPTXInventory::knownNamespace("http://schemas.openxmlformats.org/officeDocument/2006/relationships"));
}

TEST(PackageInventory, DeletionIsRefusedWhileSomethingOutsideTheRemovedContentCouldPointAtIt) {
    const PackageGraph graph = InventoryDeck().graph();
    // The connector start, and then the timing target, name shape 2.
    const std::string connectorStart = shapeTreePath + "/{" + pNS + "}cxnSp[1]/{" + pNS + "}nvCxnSpPr[1]/{" + pNS +
                                       "}cNvCxnSpPr[1]/{" + aNS + "}stCxn[1]";
    EXPECT_EQ(slideErrorOf([&] { PPTXInventory::validateDeletion(graph, slidePart, {"2"}); }),
              SlideError::unsafeEdit("削除要素を参照しています: " + connectorStart));
    const std::string timingTarget = "{" + pNS + "}sld[1]/{" + pNS + "}timing[1]/{" + pNS + "}tnLst[1]/{" + pNS +
                                     "}par[1]/{" + pNS + "}cTn[1]/{" + pNS + "}tgtEl[1]/{" + pNS + "}spTgt[1]";
    EXPECT_EQ(slideErrorOf([&] {
                  PPTXInventory::validateDeletion(graph, slidePart, {"2", "5"});
              }),
              SlideError::unsafeEdit("削除要素を参照しています: " + timingTarget));
    EXPECT_NO_THROW(PPTXInventory::validateDeletion(graph, slidePart, {"g3", "0004", "5"}));
    EXPECT_NO_THROW(PPTXInventory::validateDeletion(graph, "ppt/slides/slide2.xml", {"2"}));

    const auto scope = [](const std::string& part, std::optional<std::string> slideID,
                          std::optional<std::string> elementID) {
        return ReferenceLocation{part, "{urn:x}scope[1]", std::nullopt,
                                 slideID ? std::optional<CanonicalText>(*slideID) : std::nullopt,
                                 elementID ? std::optional<CanonicalText>(*elementID) : std::nullopt};
    };
    PackageGraph foreign;
    foreign.unresolvedScopes = {scope("ppt/slides/slide2.xml", "257", std::nullopt), scope(slidePart, "256", "7")};
    EXPECT_NO_THROW(PPTXInventory::validateDeletion(foreign, slidePart, {"7"}));
    EXPECT_EQ(slideErrorOf([&] { PPTXInventory::validateDeletion(foreign, slidePart, {"8"}); }),
              SlideError::unsafeEdit("削除要素への未知参照を判断できません: {urn:x}scope[1]"));
    foreign.unresolvedScopes = {scope("ppt/presentation.xml", std::nullopt, std::nullopt)};
    EXPECT_EQ(slideErrorOf([&] { PPTXInventory::validateDeletion(foreign, slidePart, {"7"}); }),
              SlideError::unsafeEdit("削除要素への未知参照を判断できません: {urn:x}scope[1]"));

    PackageGraph unknownLink;
    unknownLink.references = {PackageReference::make(
        Kind::relationshipAttribute, Knowledge::unknown, ReferenceLocation{"ppt/slides/slide2.xml", "{urn:x}use[1]"},
        "rId1", std::nullopt, CanonicalText("urn:x"), CanonicalText(slidePart))};
    EXPECT_EQ(slideErrorOf([&] { PPTXInventory::validateDeletion(unknownLink, slidePart, {"7"}); }),
              SlideError::unsafeEdit("削除要素への未知参照を判断できません: {urn:x}use[1]"));
}

}  // namespace
}  // namespace SlidePPTX
