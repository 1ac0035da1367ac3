#include "AdapterTestHelpers.hpp"

#include <OOXMLCore/ZipArchive.hpp>
#include <Platform/Files.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <unistd.h>

using namespace AdapterTests;
using OOXMLCore::ZipArchive;
using PPTXAdapter::PresentationDocument;
using PresentationModel::DocumentProperties;
using PresentationModel::NormalizationSkip;
using PresentationModel::PresentationLocation;
using PresentationModel::PresentationPartKind;
using PresentationModel::RepairPlan;
using PresentationModel::RepairPreview;
using PresentationModel::RepairRule;
using PresentationTestSupport::DiagramSpec;
using PresentationTestSupport::MasterSpec;
using PresentationTestSupport::RunSpec;
using PresentationTestSupport::ShapeSpec;
namespace fs = std::filesystem;

namespace PresentationModel {
inline void PrintTo(const NormalizationSkip& skip, std::ostream* out) {
    *out << toString(skip.reason) << "(" << (skip.font ? skip.font->rawValue : "-") << ", " << skip.count << ")";
}
}  // namespace PresentationModel

namespace {

// A private folder for the files of one test, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "repair-pass-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

RepairRule replaceFont(std::string from, std::string to) {
    return {RepairRule::ReplaceFont{Themes::FontName(std::move(from)),
                                    PresentationModel::FontDestination::named(Themes::FontName(std::move(to))),
                                    {Themes::FontScript::latin, Themes::FontScript::eastAsian,
                                     Themes::FontScript::complexScript, Themes::FontScript::symbol}}};
}

RepairRule replaceLanguage(std::string from, std::string to) {
    return {RepairRule::ReplaceLanguage{Themes::LanguageTag(std::move(from)), Themes::LanguageTag(std::move(to))}};
}

RepairRule normalize() {
    return {RepairRule::NormalizeFontsToTheme{PresentationModel::AmbiguousRolePolicy::leaveAlone}};
}

ShapeSpec text(std::string typeface, std::optional<std::string> lang = std::nullopt) {
    return ShapeSpec::textBox({RunSpec{.text = "Text", .latin = std::move(typeface), .lang = std::move(lang)}});
}

RepairPreview emptyPreview() {
    RepairPreview preview;
    preview.exclusions = {PresentationModel::RepairExclusion::themeDefinition,
                          PresentationModel::RepairExclusion::chartStyleParts,
                          PresentationModel::RepairExclusion::bulletFonts};
    return preview;
}

// The bytes of an entry as stored: its local header, name, extra field and compressed data.
Bytes storedRecord(const ZipArchive& archive, const std::string& name) {
    const auto& entry = archive.entries().at(name);
    const auto& source = *archive.source();
    const Bytes header = source.read(entry.localHeaderOffset, 30);
    const std::int64_t nameLength = header[26] | (header[27] << 8);
    const std::int64_t extraLength = header[28] | (header[29] << 8);
    return source.read(entry.localHeaderOffset, 30 + nameLength + extraLength + entry.compressedSize);
}

PresentationLocation whole(PresentationPartKind kind, std::int64_t ordinal) {
    return PresentationLocation::wholePart(kind, ordinal);
}

}  // namespace

TEST(RepairCopy, UnchangedCopyIsTheOpenedBytes) {
    TemporaryFolder folder;
    PresentationBuilder deck;
    deck.slides = {{.shapes = {text("Arial")}}};
    const fs::path source = deck.writeTo(folder / "deck.pptx");
    const Bytes opened = Platform::readFile(source);
    const auto document = PresentationDocument::open(source);
    // The file changes after it was analysed; the copy still holds what was analysed.
    std::ofstream(source, std::ios::binary | std::ios::trunc) << "changed since";

    struct Case {
        const char* what;
        RepairPlan plan;
        std::size_t effects;
    };
    RepairPlan nothingMatches;
    nothingMatches.rules = {replaceFont("Nowhere", "Elsewhere"), replaceLanguage("xx-XX", "en-US")};
    const Case cases[] = {{"empty plan", RepairPlan{}, 0}, {"rules that match nothing", nothingMatches, 2}};
    for (const auto& c : cases) {
        const fs::path copy = folder / (std::string(c.what) + ".pptx");
        const auto report = document.write(c.plan, copy);
        EXPECT_EQ(Platform::readFile(copy), opened) << c.what;
        EXPECT_TRUE(report.wasCopy) << c.what;
        EXPECT_TRUE(report.changedParts.empty()) << c.what;
        ASSERT_EQ(report.preview.effects.size(), c.effects) << c.what;
        for (const auto& effect : report.preview.effects) EXPECT_TRUE(effect.sites.empty()) << c.what;
        RepairPreview expected = emptyPreview();
        expected.effects = report.preview.effects;
        EXPECT_EQ(report.preview, expected) << c.what;
    }
    EXPECT_EQ(document.preview(RepairPlan{}), emptyPreview());
}

// A deck old enough for its identity to be trusted is read in place: untouched entries come
// straight from the file, and the copy equals the one built from the same bytes in memory. A
// source changed in place after it was opened no longer holds the bytes that were analysed:
// the copy is refused and nothing reaches the destination.
TEST(RepairCopy, CopyFromTheFileEqualsTheCopyFromMemoryAndAChangedSourceIsRefused) {
    TemporaryFolder folder;
    PresentationBuilder deck;
    for (int i = 0; i < 3; ++i)
        deck.slides.push_back({.shapes = {text("Arial")}, .pictures = {PresentationTestSupport::PictureSpec{}}});
    // One picture of more than a megabyte of noise: the kernel copies it in many pieces.
    std::string noise((3u << 20) / 2, '\0');
    std::uint32_t seed = 7;
    for (char& byte : noise) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    deck.slides[1].pictures[0].data = noise;
    const fs::path source = deck.writeTo(folder / "deck.pptx");
    // Older than the window in which a change could hide in the timestamp's granularity.
    fs::last_write_time(source, fs::last_write_time(source) - std::chrono::minutes(1));
    RepairPlan changeTitle;
    changeTitle.propertyChanges = {{DocumentProperties::Field::title, "New"}};
    RepairPlan changeFont;
    changeFont.rules = {replaceFont("Arial", "Calibri")};

    const auto document = PresentationDocument::open(source);
    ASSERT_NE(document.archive().source()->file(), nullptr);
    const auto inMemory = PresentationDocument::open(source, std::make_shared<const Bytes>(Platform::readFile(source)));
    ASSERT_EQ(inMemory.archive().source()->file(), nullptr);
    const RepairPlan plans[] = {changeTitle, changeFont, RepairPlan{}};
    for (const auto& plan : plans) {
        inMemory.write(plan, folder / "memory.pptx");
        document.write(plan, folder / "file.pptx");
        EXPECT_EQ(Platform::readFile(folder / "file.pptx"), Platform::readFile(folder / "memory.pptx"));
    }
    EXPECT_EQ(Platform::readFile(folder / "file.pptx"), Platform::readFile(source));
    document.write(changeTitle, folder / "title.pptx");

    Bytes scrambled = Platform::readFile(source);
    for (auto& byte : scrambled) byte ^= 0x5A;
    {
        std::ofstream out(source, std::ios::binary | std::ios::in | std::ios::out);
        out.write(reinterpret_cast<const char*>(scrambled.data()), static_cast<std::streamsize>(scrambled.size()));
    }
    for (const auto& plan : plans) {
        EXPECT_EQ(themeErrorOf([&] { document.write(plan, folder / "changed.pptx"); }),
                  PresentationThemeError::writeFailed(
                      "the original file was changed after it was opened. Open it again, then repeat the repair."));
        EXPECT_FALSE(fs::exists(folder / "changed.pptx"));
    }
    // A document opened from bytes keeps them: its copy is unaffected.
    inMemory.write(changeTitle, folder / "memory again.pptx");
    EXPECT_EQ(Platform::readFile(folder / "memory again.pptx"), Platform::readFile(folder / "title.pptx"));
}

TEST(RepairCopy, NeverWritesOverTheSource) {
    TemporaryFolder folder;
    fs::create_directory(folder / "decks");
    fs::create_directory_symlink(folder / "decks", folder / "alias");
    const fs::path source = PresentationBuilder().writeTo(folder / "decks" / "deck.pptx");
    fs::create_hard_link(source, folder / "hardlink.pptx");
    const Bytes before = Platform::readFile(source);
    const auto document = PresentationDocument::open(source);

    RepairPlan plan;
    plan.propertyChanges = {{DocumentProperties::Field::title, "New"}};
    const fs::path spellings[] = {
        source,
        folder / "decks" / ".." / "decks" / "deck.pptx",
        folder / "decks" / "." / "deck.pptx",
        folder / "alias" / "deck.pptx",
        folder / "hardlink.pptx",
    };
    for (const auto& destination : spellings) {
        EXPECT_EQ(themeErrorOf([&] { document.write(plan, destination); }),
                  PresentationThemeError::writeFailed(
                      "Tavolin does not write over the presentation it read — choose another name."))
            << destination;
    }
    EXPECT_EQ(Platform::readFile(source), before);
}

TEST(RepairCopy, FailedWriteLeavesNothingBehind) {
    TemporaryFolder folder;
    const auto document = openDeck(PresentationBuilder());
    RepairPlan plan;
    plan.propertyChanges = {{DocumentProperties::Field::title, "New"}};

    const auto missing = themeErrorOf([&] { document.write(plan, folder / "no such folder" / "copy.pptx"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), PresentationThemeError::Kind::writeFailed);
    EXPECT_TRUE(missing->detail().starts_with("cannot write copy.pptx: ")) << missing->detail();

    // A folder in the destination's place: the temporary copy is written, the rename fails, and
    // the temporary copy goes again.
    fs::create_directory(folder / "taken.pptx");
    std::ofstream(folder / "taken.pptx" / "keep") << "kept";
    const auto folderInTheWay = themeErrorOf([&] { document.write(plan, folder / "taken.pptx"); });
    ASSERT_TRUE(folderInTheWay);
    EXPECT_EQ(folderInTheWay->kind(), PresentationThemeError::Kind::writeFailed);
    EXPECT_TRUE(folderInTheWay->detail().starts_with("cannot write taken.pptx: ")) << folderInTheWay->detail();
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, (std::vector<fs::path>{"taken.pptx"}));
    EXPECT_EQ(Platform::readFile(folder / "taken.pptx" / "keep"), (Bytes{'k', 'e', 'p', 't'}));
    fs::remove_all(folder / "taken.pptx");

    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto readOnly = themeErrorOf([&] { document.write(plan, folder / "copy.pptx"); });
    fs::permissions(folder.path(), fs::perms::owner_all);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->kind(), PresentationThemeError::Kind::writeFailed);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// One plan touching fonts, languages, links, properties, hidden slides and masters: the copy
// differs from the source only in the parts the plan names, and reopens with the changes in place.
// Slide 3's relationships get patches of two steps: its link retargeted, its layout repointed.
TEST(RepairCopy, FullPlanChangesOnlyWhatItNames) {
    TemporaryFolder folder;
    PresentationBuilder deck;
    deck.masters.push_back(MasterSpec{});  // master 2: unused, removed
    deck.masters.push_back(MasterSpec{});  // master 3: merged into master 1
    deck.slides = {
        {.layout = 1, .shapes = {text("Arial", "en-GB")}},
        {.layout = 2, .shapes = {text("Georgia")}, .hidden = true},
        {.layout = 5, .shapes = {ShapeSpec::textBox({RunSpec{.text = "Link", .hyperlink = "https://old.example/"}})}}};
    deck.coreProperties = std::map<std::string, std::string>{{"dc:title", "Old title"}};
    const fs::path source = deck.writeTo(folder / "deck.pptx");
    const auto document = PresentationDocument::open(source);

    RepairPlan plan;
    plan.rules = {replaceFont("Arial", "Inter"), replaceLanguage("en-GB", "en-US")};
    plan.propertyChanges = {{DocumentProperties::Field::title, "New title"}};
    plan.linkChanges = {{"ppt/slides/slide3.xml", "rId2", "https://new.example/"}};
    plan.slidesToReveal = {2};
    plan.masterRemovals = {2};
    plan.masterMerges = {{3, 1, {}}};
    const auto report = document.write(plan, folder / "copy.pptx");

    EXPECT_FALSE(report.wasCopy);
    EXPECT_EQ(report.changedParts, (std::vector<PresentationLocation>{whole(PresentationPartKind::slide, 1)}));
    ASSERT_EQ(report.preview.effects.size(), 2u);
    for (const auto& effect : report.preview.effects)
        EXPECT_EQ(effect.sites,
                  (std::vector<PresentationModel::RepairSite>{{whole(PresentationPartKind::slide, 1), 1}}));
    EXPECT_EQ(report.preview.revealedSlides, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(report.preview.propertyEffects.size(), 1u);
    EXPECT_EQ(report.preview.linkEffects.size(), 1u);
    EXPECT_EQ(report.preview.masterRemovalEffects.size(), 1u);
    EXPECT_EQ(report.preview.masterMergeEffects.size(), 1u);
    EXPECT_EQ(document.preview(plan), report.preview);

    // Entries with the same content keep their stored bytes; exactly these changed or went.
    const ZipArchive before(Platform::readFile(source));
    const auto copy = PresentationDocument::open(folder / "copy.pptx");
    std::set<std::string> changed, gone;
    for (const auto& [name, entry] : before.entries()) {
        if (!copy.archive().contains(name))
            gone.insert(name);
        else if (before.read(name) != copy.archive().read(name))
            changed.insert(name);
        else
            EXPECT_EQ(storedRecord(copy.archive(), name), storedRecord(before, name)) << name;
    }
    EXPECT_EQ(changed,
              (std::set<std::string>{"[Content_Types].xml", "docProps/core.xml", "ppt/_rels/presentation.xml.rels",
                                     "ppt/presentation.xml", "ppt/slides/_rels/slide3.xml.rels",
                                     "ppt/slides/slide1.xml", "ppt/slides/slide2.xml"}));
    EXPECT_EQ(gone.size(), 14u);  // two masters with two layouts each, their themes and relationship parts

    const auto outline = copy.masterOutline();
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].slideNumbers(), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(copy.hiddenSlideNumbers().empty());
    EXPECT_EQ(copy.documentProperties().values.at(DocumentProperties::Field::title), "New title");
    const std::string slide3Rels = [&] {
        const Bytes bytes = copy.readPart("ppt/slides/_rels/slide3.xml.rels");
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_NE(slide3Rels.find("Target=\"../slideLayouts/slideLayout1.xml\""), std::string::npos);
    const auto links = copy.externalLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].target, "https://new.example/");
    const auto inventory = copy.inspect();
    std::set<std::string> fonts, languages;
    for (const auto& font : inventory.fonts) {
        if (const auto* named = font.reference.namedValue()) fonts.insert(named->rawValue);
    }
    for (const auto& language : inventory.languages) languages.insert(language.tag.rawValue);
    EXPECT_EQ(fonts, (std::set<std::string>{"Inter", "Georgia"}));
    EXPECT_EQ(languages, (std::set<std::string>{"en-US"}));
}

// Parts the master step removes still run through the typography engine and the other steps,
// but nothing of theirs reaches the preview: no sites, counts, skips, theme or link effects.
TEST(RepairPreview, RemovedPartsReportNothing) {
    PresentationBuilder deck;
    MasterSpec leaving;
    leaving.theme.major.latin = leaving.theme.minor.latin = "Arial";  // normalising Arial is ambiguous here
    leaving.layouts = {{"Title Slide",
                        "title",
                        {text("Arial"), ShapeSpec::textBox({RunSpec{.text = "Site", .hyperlink = "https://old/"}})}}};
    deck.masters.push_back(leaving);
    deck.slides = {{.shapes = {text("Arial")}}};
    RepairPlan plan;
    plan.rules = {replaceFont("Arial", "Inter"), normalize(),
                  RepairRule{RepairRule::BulkFont{
                      PresentationModel::TypographyRole::heading, PresentationModel::TypographyScript::western,
                      std::nullopt, PresentationModel::FontDestination::named(Themes::FontName("Inter"))}}};
    plan.linkChanges = {{"ppt/slideLayouts/slideLayout3.xml", "rId2", "https://new/"}};
    plan.masterRemovals = {2};

    const auto preview = openDeck(deck).preview(plan);
    ASSERT_EQ(preview.themeEffects.size(), 1u);  // both themes' heading fonts change; theme 2 goes
    EXPECT_EQ(preview.themeEffects[0].masterIndex, 1);
    EXPECT_TRUE(preview.linkEffects.empty());
    ASSERT_EQ(preview.effects.size(), 3u);
    EXPECT_EQ(preview.effects[0].sites,
              (std::vector<PresentationModel::RepairSite>{{whole(PresentationPartKind::slide, 1), 1}}));
    EXPECT_TRUE(preview.effects[1].sites.empty());
    // The slide's Arial is claimed by the replacement; the removed layout's is not counted. The
    // presentation part has no theme.
    using Reason = NormalizationSkip::Reason;
    EXPECT_EQ(preview.normalizationSkips,
              (std::vector<NormalizationSkip>{{Reason::partHasNoTheme, std::nullopt, 1},
                                              {Reason::alreadyBeingReplaced, Themes::FontName("Arial"), 1}}));
    EXPECT_EQ(preview.masterRemovalEffects.size(), 1u);
    // The removed layout's text is a text box, so its sites would be unclassified: none are listed.
    for (const auto& sites : {preview.typographySites, preview.unclassifiedSites}) {
        for (const auto& site : sites.value_or(std::vector<PresentationModel::TypographySite>{}))
            EXPECT_EQ(site.part.str().find("slideLayout3"), std::string::npos) << site.part.str();
    }
}

TEST(RepairPreview, SkipsMergedByReasonAndFont) {
    struct Case {
        std::vector<int> layouts;  // per slide: 1 is on master 1 (Beta themed), 3 on master 2 (Alpha themed)
        std::vector<NormalizationSkip> expected;
    };
    using Reason = NormalizationSkip::Reason;
    const NormalizationSkip alpha{Reason::ambiguousRole, Themes::FontName("Alpha"), 1};
    const NormalizationSkip beta{Reason::ambiguousRole, Themes::FontName("Beta"), 1};
    const NormalizationSkip noTheme{Reason::partHasNoTheme, std::nullopt, 1};  // the presentation part's
    auto counted = [](NormalizationSkip skip, std::int64_t count) {
        skip.count = count;
        return skip;
    };
    const Case cases[] = {
        {{1, 3}, {noTheme, alpha, beta}},  // equal counts: by font name (none first), whatever came first
        {{1, 3, 1}, {counted(beta, 2), noTheme, alpha}},  // larger count first
        {{3, 1, 3, 1, 1}, {counted(beta, 3), counted(alpha, 2), noTheme}},
    };
    for (const auto& c : cases) {
        PresentationBuilder deck;
        deck.masters[0].theme.major.latin = deck.masters[0].theme.minor.latin = "Beta";
        MasterSpec second;
        second.theme.major.latin = second.theme.minor.latin = "Alpha";
        deck.masters.push_back(second);
        for (const int layout : c.layouts)
            deck.slides.push_back({.layout = layout, .shapes = {text(layout == 1 ? "Beta" : "Alpha")}});
        RepairPlan plan;
        plan.rules = {normalize()};
        EXPECT_EQ(openDeck(deck).preview(plan).normalizationSkips, c.expected);
    }
}

// A new font scheme for a theme whose fonts a bulk rule also rewrites: two changes of one value.
TEST(RepairPreview, ThemeChangeAndThemeFontRewriteConflict) {
    PresentationBuilder deck;
    deck.slides = {{.shapes = {text("Arial")}}};
    Themes::ThemeFontScheme fonts{Themes::ThemeID("ppt/theme/theme1.xml#fonts"),
                                  "Brand",
                                  {Themes::FontName("Brand Head"), std::nullopt, std::nullopt, {}},
                                  {Themes::FontName("Brand Body"), std::nullopt, std::nullopt, {}}};
    RepairPlan plan;
    plan.themeChanges = {{1, fonts, std::nullopt}};
    plan.rules = {RepairRule{RepairRule::BulkFont{PresentationModel::TypographyRole::heading,
                                                  PresentationModel::TypographyScript::western, std::nullopt,
                                                  PresentationModel::FontDestination::named(Themes::FontName("X"))}}};
    const auto document = openDeck(deck);
    const auto error = themeErrorOf([&] { document.preview(plan); });
    EXPECT_EQ(error,
              PresentationThemeError::validationFailed("the fonts of ppt/theme/theme1.xml are both replaced by a "
                                                       "theme change and changed by a bulk font rule"));

    plan.rules.clear();  // either change alone is fine
    EXPECT_EQ(themeErrorOf([&] { document.preview(plan); }), std::nullopt);
}

// Skips equal in count and font keep the order in which their parts come in the job list, so one
// plan gives the same preview on every run, however the part tasks finish.
TEST(RepairPreview, SkipTiesFollowJobOrder) {
    using Reason = NormalizationSkip::Reason;
    const NormalizationSkip symbol{Reason::symbolSlot, Themes::FontName("Beta"), 1};
    const NormalizationSkip ambiguous{Reason::ambiguousRole, Themes::FontName("Beta"), 1};
    const NormalizationSkip noTheme{Reason::partHasNoTheme, std::nullopt, 1};  // the presentation part's
    const RunSpec symbolRun{.text = "Symbol", .sym = "Beta"};
    const RunSpec latinRun{.text = "Latin", .latin = "Beta"};
    const std::pair<std::vector<RunSpec>, std::vector<NormalizationSkip>> cases[] = {
        {{symbolRun, latinRun}, {noTheme, symbol, ambiguous}},
        {{latinRun, symbolRun}, {noTheme, ambiguous, symbol}},
    };
    for (const auto& [runs, expected] : cases) {
        PresentationBuilder deck;
        deck.masters[0].theme.major.latin = deck.masters[0].theme.minor.latin = "Beta";
        for (const auto& run : runs) deck.slides.push_back({.shapes = {ShapeSpec::textBox({run})}});
        RepairPlan plan;
        plan.rules = {normalize()};
        const auto document = openDeck(deck);
        for (int attempt = 0; attempt < 5; ++attempt)
            EXPECT_EQ(document.preview(plan).normalizationSkips, expected) << attempt;
    }
}

// A diagram's data part and its drawing part are one place: their counts add up to one site.
TEST(RepairPreview, DiagramDataAndDrawingCountAsOnePlace) {
    PresentationBuilder deck;
    deck.slides = {{.diagrams = {DiagramSpec{.runs = {{.text = "Step", .latin = "Arial"}}, .writesDrawing = true}}}};
    RepairPlan plan;
    plan.rules = {replaceFont("Arial", "Inter")};
    const auto preview = openDeck(deck).preview(plan);
    ASSERT_EQ(preview.effects.size(), 1u);
    EXPECT_EQ(preview.effects[0].sites,
              (std::vector<PresentationModel::RepairSite>{{whole(PresentationPartKind::diagram, 1), 2}}));
}

// In a theme only the object defaults are typography; the font scheme is the theme's own and
// stays. A theme without object defaults contributes nothing.
TEST(RepairPreview, ThemesAreSearchedOnlyInTheirObjectDefaults) {
    PresentationBuilder deck;
    deck.masters[0].theme.major.latin = "Arial";
    deck.masters.push_back(MasterSpec{});
    deck.masters[1].theme.major.latin = "Arial";
    const std::string defaults =
        "<a:objectDefaults><a:txDef><a:spPr/><a:bodyPr/><a:lstStyle><a:lvl1pPr>"
        "<a:defRPr><a:latin typeface=\"Arial\"/></a:defRPr></a:lvl1pPr></a:lstStyle>"
        "</a:txDef></a:objectDefaults>";
    auto withDefaults = [](std::string theme, const std::string& replacement) {
        const std::string empty = "<a:objectDefaults/>";
        return theme.replace(theme.find(empty), empty.size(), replacement);
    };
    deck.overrides["ppt/theme/theme1.xml"] =
        withDefaults(PresentationTestSupport::themeXML(deck.masters[0].theme), defaults);
    deck.overrides["ppt/theme/theme2.xml"] = withDefaults(PresentationTestSupport::themeXML(deck.masters[1].theme), "");
    RepairPlan plan;
    plan.rules = {replaceFont("Arial", "Inter")};

    TemporaryFolder folder;
    const fs::path source = deck.writeTo(folder / "deck.pptx");
    const auto report = PresentationDocument::open(source).write(plan, folder / "copy.pptx");
    ASSERT_EQ(report.preview.effects.size(), 1u);
    EXPECT_EQ(report.preview.effects[0].sites,
              (std::vector<PresentationModel::RepairSite>{{whole(PresentationPartKind::theme, 1), 1}}));
    EXPECT_EQ(report.changedParts, (std::vector<PresentationLocation>{whole(PresentationPartKind::theme, 1)}));

    const ZipArchive copy(Platform::readFile(folder / "copy.pptx"));
    const auto theme = copy.read("ppt/theme/theme1.xml");
    const std::string text(theme.begin(), theme.end());
    EXPECT_NE(text.find("<a:majorFont><a:latin typeface=\"Arial\""), std::string::npos) << text;
    EXPECT_NE(text.find("<a:defRPr><a:latin typeface=\"Inter\"/>"), std::string::npos) << text;
    const auto untouched = copy.read("ppt/theme/theme2.xml");
    EXPECT_EQ(std::string(untouched.begin(), untouched.end()), deck.overrides["ppt/theme/theme2.xml"]);
}

// A slide placeholder known only by its index takes its role from the placeholder of that index
// on the slide's own layout; a slide on another layout, or on none, leaves the text unclassified.
TEST(RepairPreview, SlidesInheritPlaceholderRolesFromTheirLayout) {
    PresentationBuilder deck;
    deck.masters[0].layouts[1].shapes = {ShapeSpec::placeholder("body", {RunSpec{.text = "Body"}}, 2)};
    ShapeSpec byIndex{.name = "Content",
                      .placeholderIndex = 2,
                      .paragraphs = {{.runs = {RunSpec{.text = "Text", .latin = "Arial", .lang = "en-US"}}}}};
    deck.slides = {
        {.layout = 1, .shapes = {byIndex}}, {.layout = 2, .shapes = {byIndex}}, {.layout = 0, .shapes = {byIndex}}};
    RepairPlan plan;
    plan.rules = {RepairRule{
        RepairRule::BulkFont{PresentationModel::TypographyRole::body, PresentationModel::TypographyScript::western,
                             std::nullopt, PresentationModel::FontDestination::named(Themes::FontName("Georgia"))}}};

    const auto preview = openDeck(deck).preview(plan);
    ASSERT_EQ(preview.effects.size(), 1u);
    EXPECT_EQ(preview.effects[0].sites,
              (std::vector<PresentationModel::RepairSite>{{whole(PresentationPartKind::slide, 2), 1}}));
    std::set<std::string> unclassified;
    for (const auto& site : preview.unclassifiedSites.value_or(std::vector<PresentationModel::TypographySite>{}))
        unclassified.insert(site.part.str());
    EXPECT_EQ(unclassified, (std::set<std::string>{"ppt/slides/slide1.xml", "ppt/slides/slide3.xml"}));
}

// The steps run in a fixed order and the first refusal ends the pass. With a fault planted for
// every step, the pass reports each step's own refusal in turn as the earlier faults are mended.
TEST(RepairPass, StepsRunInTheirFixedOrder) {
    PresentationBuilder deck;
    deck.slides = {{.shapes = {text("Arial", "en-GB")}}};
    const auto document = openDeck(deck);

    RepairPlan plan;
    plan.themeChanges = {{9, std::nullopt, std::nullopt}};
    plan.rules = {RepairRule{RepairRule::BulkFont{
                      PresentationModel::TypographyRole::heading, PresentationModel::TypographyScript::western,
                      std::nullopt, PresentationModel::FontDestination::named(Themes::FontName("Geo\x02rgia"))}},
                  replaceLanguage("en-GB", "en\x01")};
    plan.linkChanges = {{"ppt/slides/slide1.xml", "rId99", "https://new.example/"}};
    plan.propertyChanges = {{DocumentProperties::Field::title, "Bad\x01title"}};
    plan.masterRemovals = {7};
    plan.slidesToReveal = {1};  // slide 1 is not hidden

    struct Step {
        const char* name;
        std::function<void()> run;   // the step alone, on the plan as it stands
        std::function<void()> mend;  // takes the step's fault out of the plan
    };
    const Step steps[] = {
        {"theme changes", [&] { themeChangePatches(document, plan); }, [&] { plan.themeChanges.clear(); }},
        {"theme fonts", [&] { themeFontPatches(document, plan); }, [&] { plan.rules.erase(plan.rules.begin()); }},
        {"links", [&] { linkPatches(document, plan); }, [&] { plan.linkChanges.clear(); }},
        {"properties", [&] { propertyPatches(document, plan); }, [&] { plan.propertyChanges.clear(); }},
        {"masters", [&] { masterPatches(document, plan); }, [&] { plan.masterRemovals.clear(); }},
        {"reveal", [&] { revealPatches(document, plan); }, [&] { plan.slidesToReveal.clear(); }},
    };
    for (const auto& step : steps) {
        const auto own = themeErrorOf(step.run);
        ASSERT_TRUE(own) << step.name;
        EXPECT_EQ(themeErrorOf([&] { document.preview(plan); }), own) << step.name;
        step.mend();
    }
    // Last, the typography rules, part by part.
    EXPECT_EQ(themeErrorOf([&] { document.preview(plan); }),
              PresentationThemeError::validationFailed("the new language of rule 1 holds a character that XML does "
                                                       "not allow"));
    plan.rules.clear();
    EXPECT_EQ(themeErrorOf([&] { document.preview(plan); }), std::nullopt);
}
