/*
 * These tests build small decks in memory, replace or omit their property parts, and check both
 * how document properties are read and how planned changes become byte patches. Reading tests
 * compare the returned values and part list. Writing tests pass a plan to propertyPatches, apply
 * the resulting patches through the shared helpers, and compare whole part texts, so an unintended
 * byte change fails them. Several also reopen the patched package to confirm that the new values
 * read back. Errors are caught with themeErrorOf and compared by kind and wording.
 */
#include "AdapterTestHelpers.hpp"

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PresentationModel::DocumentProperties;
using PresentationModel::DocumentPropertyChange;
using PresentationModel::PropertyEffect;
using Field = DocumentProperties::Field;

namespace {

const std::string core = "docProps/core.xml";
const std::string app = "docProps/app.xml";
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Each declaration starts with a space because corePart places the string directly after the
// element name.
const std::string coreNamespaces =
    " xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";

// The namespaces can be swapped so that a test can leave out a prefix declaration; the root is
// written with the cp prefix regardless.
std::string corePart(const std::string& children, const std::string& namespaces = coreNamespaces) {
    return declaration + "<cp:coreProperties" + namespaces + ">" + children + "</cp:coreProperties>";
}

// The override supplies the entire text of the core part, so tests control its exact bytes.
PresentationDocument deckWithCore(const std::string& coreText) {
    PresentationBuilder deck;
    deck.overrides[core] = coreText;
    return openDeck(deck);
}

}  // namespace

TEST(DocumentPropertiesRead, ReadsTextDirectlyInsideEachTopLevelElement) {
    PresentationBuilder deck;
    // Each child covers one reading rule: an empty element still yields a value, entities are
    // decoded, CDATA counts as text, text inside a nested element is skipped ("one" and "two" give
    // "onetwo"), and repeated elements are joined ("A" and "B" give "AB").
    deck.overrides[core] = corePart(
        "<dc:title/>"
        "<dc:creator>Ann &amp; Bo</dc:creator>"
        "<dc:description>a <![CDATA[<secret>]]> b</dc:description>"
        "<cp:keywords>one<x:inner xmlns:x=\"urn:x\">hidden</x:inner>two</cp:keywords>"
        "<cp:category>A</cp:category><cp:category>B</cp:category>");
    deck.appProperties = std::map<std::string, std::string>{{"Company", "Firm"}};
    // The mixed-case name and the .JPEG extension must still be recognised as a thumbnail, and the
    // part must not appear among the property parts checked below.
    deck.overrides["docProps/Thumbnail.JPEG"] = "bytes";

    const DocumentProperties properties = openDeck(deck).documentProperties();
    const std::map<Field, PresentationModel::CanonicalText> expected{
        {Field::title, ""},          {Field::creator, "Ann & Bo"}, {Field::comments, "a <secret> b"},
        {Field::keywords, "onetwo"}, {Field::category, "AB"},      {Field::company, "Firm"},
    };
    EXPECT_EQ(properties.values, expected);
    EXPECT_EQ(properties.parts, (std::set<PresentationModel::CanonicalText>{core, app}));
    EXPECT_TRUE(properties.hasThumbnail);
}

TEST(DocumentPropertiesRead, MalformedPropertyPartFailsTheRead) {
    // The title is never closed, so the root's end tag meets an open dc:title and the part is not
    // well-formed.
    const auto error = themeErrorOf([] { deckWithCore(corePart("<dc:title>")).documentProperties(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PresentationThemeError::Kind::malformedXML);
    EXPECT_EQ(error->part(), core);
}

// Which property parts exist decides what can be read and what can be written.
TEST(DocumentPropertiesParts, CoreOnlyAppOnlyAndBoth) {
    struct Case {
        bool hasCore;
        bool hasApp;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.hasCore) + std::to_string(c.hasApp));
        PresentationBuilder deck;
        // nullopt leaves the part out of the deck, which differs from a part that is present but
        // empty.
        deck.coreProperties =
            c.hasCore ? std::optional(std::map<std::string, std::string>{{"dc:title", "T"}}) : std::nullopt;
        deck.appProperties =
            c.hasApp ? std::optional(std::map<std::string, std::string>{{"Manager", "M"}}) : std::nullopt;
        const PresentationDocument document = openDeck(deck);
        const DocumentProperties properties = document.documentProperties();

        std::set<PresentationModel::CanonicalText> parts;
        std::map<Field, PresentationModel::CanonicalText> values;
        if (c.hasCore) {
            parts.insert(core);
            values[Field::title] = "T";
        }
        if (c.hasApp) {
            parts.insert(app);
            values[Field::manager] = "M";
        }
        EXPECT_EQ(properties.parts, parts);
        EXPECT_EQ(properties.values, values);
        EXPECT_EQ(properties.canWrite(Field::title), c.hasCore);

        // One field from each part is tried in every combination. Company has no element even when
        // the app part exists, so success there shows that the part is what matters, not an
        // existing value.
        for (const auto& [field, path, present] :
             {std::tuple{Field::title, core, c.hasCore}, std::tuple{Field::company, app, c.hasApp}}) {
            const auto error = themeErrorOf([&] { propertyPatches(document, {.propertyChanges = {{field, "New"}}}); });
            if (present) {
                EXPECT_FALSE(error);
            } else {
                EXPECT_EQ(error, PresentationThemeError::writeFailed(
                                     path + " is not in this presentation — Tavolin does not add parts"));
            }
        }
    }
}

TEST(PropertyPatches, ReplacesExpandsAndInsertsWithOnlyTheIntendedBytesChanged) {
    // The starting part has one element of each sort: self-closing with an attribute, left
    // unchanged by the plan, and holding text to clear. Keywords and category are absent, so they
    // have to be inserted.
    const PresentationDocument document =
        deckWithCore(corePart("<dc:title xml:lang=\"en\"/><dc:creator>Ann</dc:creator><dc:subject>Old</dc:subject>"));
    // Plan order differs from raw-value order on purpose.
    const auto step = propertyPatches(document, {.propertyChanges = {
                                                     {Field::title, "Q&A <1> \"x\""},
                                                     {Field::keywords, "k"},
                                                     {Field::creator, "Ann"},
                                                     {Field::subject, ""},
                                                     {Field::category, "c"},
                                                 }});

    const auto parts = patchedParts(document, step.patches);
    ASSERT_EQ(parts.size(), 1U);
    // The self-closing title is opened up and keeps its xml:lang; & and the angle brackets are
    // escaped while quotes stay as they are. The cleared subject keeps its tags. Category lands
    // before keywords although the plan names keywords first.
    EXPECT_EQ(parts.at(core), corePart("<dc:title xml:lang=\"en\">Q&amp;A &lt;1&gt; \"x\"</dc:title>"
                                       "<dc:creator>Ann</dc:creator><dc:subject></dc:subject>"
                                       "<cp:category>c</cp:category><cp:keywords>k</cp:keywords>"));
    // Creator is missing because its new value equals the old one. A nullopt before-value means
    // there was no element, whereas the empty title element reports an empty string.
    const std::vector<PropertyEffect> effects{
        {Field::category, std::nullopt, "c"},
        {Field::keywords, std::nullopt, "k"},
        {Field::subject, "Old", ""},
        {Field::title, "", "Q&A <1> \"x\""},
    };
    EXPECT_EQ(step.effects, effects);
}

// The effects of both parts form one list in field order, not one part's after the other's.
TEST(PropertyPatches, EffectsAcrossBothPartsSortedByField) {
    PresentationBuilder deck;
    deck.appProperties = std::map<std::string, std::string>{{"Company", "Old"}};
    deck.overrides[core] = corePart("<dc:title>T</dc:title>");
    // Company lives in the app part, yet belongs between two core fields. Simply joining the two
    // parts' lists would put it first or last.
    const auto step = propertyPatches(
        openDeck(deck),
        {.propertyChanges = {{Field::title, "New"}, {Field::company, "New Co"}, {Field::category, "c"}}});
    const std::vector<PropertyEffect> effects{
        {Field::category, std::nullopt, "c"},
        {Field::company, "Old", "New Co"},
        {Field::title, "T", "New"},
    };
    EXPECT_EQ(step.effects, effects);
}

TEST(PropertyPatches, AppPartElementsWithoutPrefix) {
    PresentationBuilder deck;
    deck.appProperties = std::map<std::string, std::string>{{"Company", "Old"}};
    const PresentationDocument document = openDeck(deck);
    const auto before = partText(document, app);

    const auto step =
        propertyPatches(document, {.propertyChanges = {{Field::manager, "Boss"}, {Field::company, "New"}}});
    // The expected text is made from the generated part by editing just two places, so all other
    // bytes must survive. The last "</" belongs to the root's end tag, which is where a new
    // element goes.
    std::string expected = before;
    expected.replace(expected.find(">Old<"), 5, ">New<");
    expected.insert(expected.rfind("</"), "<Manager>Boss</Manager>");
    EXPECT_EQ(patchedParts(document, step.patches).at(app), expected);
    EXPECT_EQ(reopened(document, step.patches).documentProperties().values,
              (std::map<Field, PresentationModel::CanonicalText>{{Field::company, "New"}, {Field::manager, "Boss"}}));
}

// Clearing must leave no text behind, whether the value is CDATA or its element is repeated.
TEST(PropertyPatches, ClearingRemovesEveryPieceOfTheValue) {
    struct Case {
        std::string children;
        std::string expectedChildren;
        std::string before;
    };
    // In the third case the CDATA section contains the text of an end tag; stopping at it would
    // leave "]]>n" behind. The fourth mixes a self-closing element with a filled one, and both end
    // up as empty pairs.
    const Case cases[] = {
        {"<dc:creator><![CDATA[Ann]]></dc:creator>", "<dc:creator></dc:creator>", "Ann"},
        {"<dc:creator>Ann</dc:creator><dc:title/><dc:creator>Bo</dc:creator>",
         "<dc:creator></dc:creator><dc:title/><dc:creator></dc:creator>", "AnnBo"},
        {"<dc:creator>A<![CDATA[</dc:creator>]]>n</dc:creator>", "<dc:creator></dc:creator>", "A</dc:creator>n"},
        {"<dc:creator/><dc:creator><![CDATA[Bo]]></dc:creator>", "<dc:creator></dc:creator><dc:creator></dc:creator>",
         "Bo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        const PresentationDocument document = deckWithCore(corePart(c.children));
        const auto step = propertyPatches(document, {.propertyChanges = {{Field::creator, ""}}});
        EXPECT_EQ(patchedParts(document, step.patches).at(core), corePart(c.expectedChildren));
        // The effect reports the joined text as the old value, for example "AnnBo" for two
        // elements, matching what a read returns.
        EXPECT_EQ(step.effects, (std::vector<PropertyEffect>{{Field::creator, c.before, ""}}));
        // Clearing keeps the element, so the field is still present with an empty value; at()
        // would throw if it had disappeared.
        EXPECT_EQ(reopened(document, step.patches).documentProperties().values.at(Field::creator), "");
    }

    // A repeated element set to a new value reads back as exactly that value.
    const PresentationDocument twice =
        deckWithCore(corePart("<dc:creator>Ann</dc:creator><dc:creator>Bo</dc:creator>"));
    // Because reading joins repeated elements, writing the new value into both would read back as
    // "CyCy", and changing only the first would give "CyBo".
    const auto step = propertyPatches(twice, {.propertyChanges = {{Field::creator, "Cy"}}});
    EXPECT_EQ(reopened(twice, step.patches).documentProperties().values.at(Field::creator), "Cy");
}

TEST(PropertyPatches, ChangesThatChangeNothing) {
    const PresentationDocument document = deckWithCore(corePart("<dc:title>Same</dc:title>"));
    // The lists are an empty plan, a value equal to the current one, and the clearing of a field
    // that has no element. None may produce a patch or an effect.
    for (const auto& changes : std::vector<std::vector<DocumentPropertyChange>>{
             {}, {{Field::title, "Same"}}, {{Field::keywords, ""}},  // no element and nothing to add
         }) {
        const auto step = propertyPatches(document, {.propertyChanges = changes});
        EXPECT_TRUE(step.patches.empty());
        EXPECT_TRUE(step.effects.empty());
    }
}

TEST(PropertyPatches, Refusals) {
    using Kind = PresentationThemeError::Kind;
    struct Case {
        std::string coreText;
        std::vector<DocumentPropertyChange> changes;
        Kind kind;
        std::string message;
    };
    // The cases in order: a field named twice is refused even with identical values; title could
    // be added but keywords lacks its prefix, so the whole call fails; a self-closing root has no
    // end tag to insert before; U+0007 is not allowed in XML 1.0; and byte C3 must be followed by
    // a UTF-8 continuation byte, which "(" is not.
    const Case cases[] = {
        {corePart(""), {{Field::title, "a"}, {Field::title, "a"}}, Kind::writeFailed, "two changes for title"},
        {corePart("", " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""),
         {{Field::title, "t"}, {Field::keywords, "k"}},
         Kind::writeFailed,
         "docProps/core.xml does not declare the cp namespace, so cp:keywords cannot be added"},
        {declaration + "<cp:coreProperties" + coreNamespaces + "/>",
         {{Field::title, "t"}},
         Kind::writeFailed,
         "docProps/core.xml has no root element to add to"},
        {corePart("<dc:title>t</dc:title>"),
         {{Field::title, std::string("bell\x07")}},
         Kind::validationFailed,
         "the new title holds a character a document property cannot store"},
        {corePart(""),
         {{Field::subject, std::string("\xC3(")}},
         Kind::validationFailed,
         "the new subject holds a character a document property cannot store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const PresentationDocument document = deckWithCore(c.coreText);
        const auto error = themeErrorOf([&] { propertyPatches(document, {.propertyChanges = c.changes}); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        // Compares the complete wording, so changing a message in the code means changing it here
        // too.
        EXPECT_EQ(error->detail(), c.message);
    }
}
