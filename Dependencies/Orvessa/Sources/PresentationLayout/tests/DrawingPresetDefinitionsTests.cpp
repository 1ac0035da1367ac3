/*
 * These tests cover the table of preset shape definitions: reading it from text or a file, looking
 * presets up, and turning a definition into custom geometry or guide values. A failed load does
 * not throw by itself; the table keeps the failure, and later lookups throw it. Whole decoding
 * serves as the reference for the on-demand readers, which must return equal definitions and equal
 * error text. File tests work in temporary folders named after the process id, so concurrent runs
 * do not share them. The last groups need no table and build definitions by hand.
 */
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../src/ResourceBundle.hpp"
#include "GeometryTestSupport.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::CustomGeometry;
using SlideCore::GeometryGuide;
using SlideCore::GeometryPath;
using SlideCore::PathCommand;
namespace {

using Testing::definitionsText;
using Testing::definitionsWith;
using Testing::geometryFailure;
using Testing::Json;
using Testing::loadFailurePrefix;
using Definition = DrawingPresetDefinitions::Definition;

// A wrong digest and a wrong count share this one message.
const std::string wrongEdition = loadFailurePrefix + "標準図形の定義データの版・件数が不正です。";

TEST(DrawingPresetDefinitions, AcceptsOnlyTheExpectedEditionAndCount) {
    // This has the 64 characters of a SHA-256 in hexadecimal, so it is the content that is
    // refused, not the length.
    const std::string otherDigest(64, 'a');
    // Count and digest must both match; the counts tried lie one below and one above 186.
    const struct {
        std::size_t count;
        std::string_view digest;
        bool accepted;
    } cases[] = {
        {186, DrawingPresetDefinitions::expectedSourceSHA256, true},
        {185, DrawingPresetDefinitions::expectedSourceSHA256, false},
        {187, DrawingPresetDefinitions::expectedSourceSHA256, false},
        {186, otherDigest, false},
        {187, otherDigest, false},
        // The digest is compared as text: the same digest in capitals is another edition.
        {186, "DFFB3E2DE4BEE35F5AAB5C1AA847BE25F60D185F25B9B8C7D157C38AE68FC309", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.digest);
        // definitionsText pads the table with filler presets such as filler0 up to the requested
        // count.
        const auto definitions = DrawingPresetDefinitions::decode(definitionsText({}, c.count, c.digest));
        if (c.accepted) {
            EXPECT_FALSE(definitions.failure());
            EXPECT_EQ(definitions.shapes().size(), 186u);
            continue;
        }
        // ASSERT ends the test here if there is no failure, since the next line dereferences it.
        ASSERT_TRUE(definitions.failure());
        EXPECT_EQ(definitions.failure()->description(), wrongEdition);
        // Every use of any preset sees the stored error, every time.
        EXPECT_EQ(geometryFailure([&] { definitions.find("filler0"); }), wrongEdition);
        // An accepted table answers an unknown name with a null pointer. A refused one throws
        // instead, so a bad load cannot pass for an absent preset.
        EXPECT_EQ(geometryFailure([&] { definitions.find("rect"); }), wrongEdition);
    }
}

TEST(DrawingPresetDefinitions, DecodesOptionalMembersAndRefusesMissingRequiredOnes) {
    // The rectangle is optional: a missing key and an explicit null must decode to equal
    // definitions.
    Json noRect = Testing::rectangleDefinition();
    noRect.erase("rect");
    Json nullRect = Testing::rectangleDefinition();
    nullRect["rect"] = nullptr;
    Json bare = Testing::rectangleDefinition();  // no width, height or fill mode
    const auto definitions = definitionsWith({{"a", noRect}, {"b", nullRect}, {"c", bare}});
    EXPECT_FALSE(definitions.find("a")->rect);
    EXPECT_EQ(*definitions.find("a"), *definitions.find("b"));
    EXPECT_FALSE(definitions.find("c")->paths[0].width);
    // An absent preset is a normal answer, not an error, so callers have to check the pointer.
    EXPECT_EQ(definitions.find("missing"), nullptr);

    Json noStroke = Testing::rectangleDefinition();
    noStroke["paths"][0].erase("stroke");
    Json numberOperand = Testing::rectangleDefinition();
    // Index 0 of a command is its operation name, so index 1 is its first operand. Operands are
    // text even when they look like numbers.
    numberOperand["paths"][0]["commands"][0][1] = 0;
    Json nullGuides = Testing::rectangleDefinition();
    // For a required member, null is refused with its own wording, different from that for a
    // missing key.
    nullGuides["guides"] = nullptr;
    // Each reason ends with the path to the faulty value, which is what locates a fault among 186
    // presets.
    const struct {
        Json definition;
        std::string reason;
    } refused[] = {
        {noStroke, "No value associated with key \"stroke\". (at shapes.bad.paths[0].stroke)"},
        {numberOperand, "Expected a string but found number instead. (at shapes.bad.paths[0].commands[0][1])"},
        {nullGuides, "Expected a value but found null instead. (at shapes.bad.guides)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.reason);
        const auto failed = DrawingPresetDefinitions::decode(definitionsText({{"bad", c.definition}}));
        ASSERT_TRUE(failed.failure());
        EXPECT_EQ(failed.failure()->description(), loadFailurePrefix + c.reason);
    }

    // The text stops before a value. Only the start of the message is compared, leaving room for
    // the parser's own detail after it.
    const auto notJSON = DrawingPresetDefinitions::decode("{\"sourceSHA256\": ");
    ASSERT_TRUE(notJSON.failure());
    EXPECT_TRUE(notJSON.failure()->description().starts_with(loadFailurePrefix + "The given data was not valid JSON"));
    // A hundred thousand open brackets would overflow the stack of a parser that recursed without
    // a limit; the text has to come back as an ordinary failure.
    const auto deep = DrawingPresetDefinitions::decode(std::string(100'000, '['));
    ASSERT_TRUE(deep.failure());
    EXPECT_TRUE(deep.failure()->description().starts_with(loadFailurePrefix));
}

TEST(DrawingPresetDefinitions, DecodingOnDemandFindsWhatDecodingWholeFinds) {
    Json noStroke = Testing::rectangleDefinition();
    noStroke["paths"][0].erase("stroke");
    Json shaded = Testing::rectangleDefinition();
    // A scan for the end of a preset that counted brackets without skipping strings, or that took
    // the escaped quote for the string's end, would cut this preset in the wrong place.
    shaded["paths"][0]["fillMode"] = "darken \\ \"quoted\" {[";  // brackets and escapes inside a string
    const std::string good = definitionsText({{"shaded", shaded}});
    // The same data with line breaks and indentation, so the scan also has to cope with white
    // space between tokens.
    const std::string spaced = Json::parse(good).dump(2);
    const std::string withBad = definitionsText({{"bad", noStroke}});

    for (const std::string& text : {good, spaced}) {
        const auto onDemand = DrawingPresetDefinitions::decodeOnDemand(text);
        const auto whole = DrawingPresetDefinitions::decode(text);
        ASSERT_FALSE(onDemand.failure());
        ASSERT_NE(onDemand.find("shaded"), nullptr);
        EXPECT_EQ(*onDemand.find("shaded"), *whole.find("shaded"));
        EXPECT_EQ(onDemand.find("shaded"), onDemand.find("shaded"));  // decoded once, then kept
        EXPECT_EQ(onDemand.find("missing"), nullptr);
        // shapes() needs the full table, so it decodes whatever the lookups have not yet touched.
        EXPECT_EQ(onDemand.shapes(), whole.shapes());
    }

    // A refused preset fails its own lookups with the error decoding it whole gives; the others still work.
    const auto onDemand = DrawingPresetDefinitions::decodeOnDemand(withBad);
    // Opening succeeds although one preset is bad, because presets are decoded only when asked
    // for. Whole decoding refuses this same text.
    ASSERT_FALSE(onDemand.failure());
    EXPECT_NE(onDemand.find("filler0"), nullptr);
    const std::string badReason = DrawingPresetDefinitions::decode(withBad).failure()->description();
    EXPECT_EQ(geometryFailure([&] { onDemand.find("bad"); }), badReason);
    // The second lookup must repeat the error and not fall back to null or a half-decoded preset.
    EXPECT_EQ(geometryFailure([&] { onDemand.find("bad"); }), badReason);
    // Unlike a single lookup, this needs every preset, so the one bad entry fails the call.
    EXPECT_EQ(geometryFailure([&] { onDemand.shapes(); }), badReason);

    // Edition and count are checked up front; text that is not of the file's shape is decoded whole.
    for (const std::string& text :
         {definitionsText({}, 185), definitionsText({}, 186, std::string(64, 'a')), std::string("{\"sourceSHA256\": "),
          std::string(100'000, '['), std::string("{\"shapes\": {}, \"sourceSHA256\": \"a\"} trailing"),
          std::string("{\"sourceSHA256\": 1, \"shapes\": {}}")}) {
        // One of the texts is 100,000 characters long, so the trace shows only the beginning.
        SCOPED_TRACE(text.substr(0, 60));
        const auto refused = DrawingPresetDefinitions::decodeOnDemand(text);
        ASSERT_TRUE(refused.failure());
        // The expected message comes from whole decoding, not from a literal, which keeps the two
        // readers in step.
        EXPECT_EQ(refused.failure()->description(), DrawingPresetDefinitions::decode(text).failure()->description());
    }
}

TEST(DrawingPresetDefinitions, ReadingOnDemandFromAFileRefusesPresetsChangedSinceItWasOpened) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("preset-definitions-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Json shaded = Testing::rectangleDefinition();
    shaded["paths"][0]["fillMode"] = "darken";
    const std::string text = definitionsText({{"shaded", shaded}});
    // Decoded from memory, this copy is unaffected by the rewriting below and serves as the
    // reference.
    const auto whole = DrawingPresetDefinitions::decode(text);
    // A file modified within the last few seconds is held in memory: its identity could not tell a
    // later change. The others are dated `hoursAgo`.
    const auto write = [&](const std::string& name, const std::string& contents, int hoursAgo) {
        // The temporary stream is closed at the end of this statement, so everything is written
        // before the date is changed. A later flush would set the date back to now.
        std::ofstream(folder / name) << contents;
        // Zero leaves the fresh modification time, which selects the in-memory case.
        if (hoursAgo > 0) {
            std::filesystem::last_write_time(
                folder / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
        }
    };
    const std::string changed = loadFailurePrefix + "標準図形の定義データが読み込み後に変更されました。";

    // The first round dates the file two hours back and the rewrite one hour back, so the two
    // dates are sure to differ.
    for (const bool settled : {true, false}) {
        SCOPED_TRACE(settled ? "read in place" : "held in memory");
        write("definitions.json", text, settled ? 2 : 0);
        const auto onDemand = DrawingPresetDefinitions::readOnDemand(folder / "definitions.json");
        ASSERT_FALSE(onDemand.failure());
        ASSERT_NE(onDemand.find("shaded"), nullptr);
        // This lookup also matters for the steps below: it gets "shaded" decoded and kept before
        // the file changes.
        EXPECT_EQ(*onDemand.find("shaded"), *whole.find("shaded"));
        EXPECT_EQ(onDemand.find("missing"), nullptr);

        // The file is rewritten with another preset where "filler0" was; decoded presets stay as they were.
        std::string rewritten = text;
        // The replacement is padded with two spaces to the same 8 characters. File size and the
        // position of every preset stay the same and the text is still valid JSON, so neither the
        // length nor a parse error gives the change away.
        rewritten.replace(rewritten.find("\"moveTo\""), 8, "\"lnTo\"  ");
        write("definitions.json", rewritten, 1);
        EXPECT_EQ(*onDemand.find("shaded"), *whole.find("shaded"));
        if (settled) {
            // filler0 was not looked up before the rewrite, so it has to be read from the file
            // now, and that read is refused. shapes() fails for the same reason.
            EXPECT_EQ(geometryFailure([&] { onDemand.find("filler0"); }), changed);
            EXPECT_EQ(geometryFailure([&] { onDemand.shapes(); }), changed);
        } else {
            // The held copy still has the old text, so even presets not yet decoded match the
            // original.
            EXPECT_EQ(onDemand.shapes(), whole.shapes());
        }
    }

    // A damaged file is refused as decoding its text whole refuses it.
    for (const std::string& damaged : {text.substr(0, text.size() / 2), definitionsText({}, 185)}) {
        write("damaged.json", damaged, 1);
        const auto refused = DrawingPresetDefinitions::readOnDemand(folder / "damaged.json");
        ASSERT_TRUE(refused.failure());
        EXPECT_EQ(refused.failure()->description(), DrawingPresetDefinitions::decode(damaged).failure()->description());
    }
    std::filesystem::remove_all(folder);
}

TEST(DrawingPresetDefinitions, LoadsFilesWithinTheSizeCap) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("preset-definitions-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream(folder / "good.json") << definitionsText();
        std::ofstream(folder / "huge.json") << " ";
    }
    // The file is stretched to one byte over the cap.
    std::filesystem::resize_file(folder / "huge.json", DrawingPresetDefinitions::maxFileBytes + 1);

    // load and readOnDemand have the same signature, so both go through the same checks.
    for (const auto read : {DrawingPresetDefinitions::load, DrawingPresetDefinitions::readOnDemand}) {
        EXPECT_FALSE(read(folder / "good.json").failure());
        for (const char* name : {"huge.json", "missing.json"}) {
            const auto failed = read(folder / name);
            ASSERT_TRUE(failed.failure()) << name;
            EXPECT_TRUE(failed.failure()->description().starts_with(loadFailurePrefix)) << name;
            // The message has to name the file.
            EXPECT_NE(failed.failure()->description().find(name), std::string::npos);
        }
    }
    // This is the failure for when no definitions were found at all, so it has a fixed text
    // without a file name.
    EXPECT_EQ(DrawingPresetDefinitions::missing().failure()->description(),
              loadFailurePrefix + "標準図形の定義データが見つかりません。");
    std::filesystem::remove_all(folder);
}

TEST(DrawingPresetDefinitions, TheBundleIsTheFirstCandidateThatHoldsOne) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("layout-bundle-" + std::to_string(::getpid()));
    const std::string bundle(DrawingPresetDefinitions::bundleName);
    std::filesystem::create_directories(root / "empty");
    std::filesystem::create_directories(root / "file");
    // A regular file with the bundle's name must not count; only a folder does.
    std::ofstream(root / "file" / bundle) << "not a folder";
    std::filesystem::create_directories(root / "second" / bundle);
    // The third candidate would also qualify, so the result below shows that order decides.
    std::filesystem::create_directories(root / "third" / bundle);

    EXPECT_EQ(findBundle({root / "missing", root / "empty", root / "file", root / "second", root / "third"}),
              root / "second" / bundle);
    // With no match the result is empty rather than a guessed path.
    EXPECT_EQ(findBundle({root / "missing", root / "empty"}), std::nullopt);
    std::filesystem::remove_all(root);
}

TEST(DrawingPresetDefinitions, TheShippedResourceIsFoundAndAccepted) {
    const DrawingPresetDefinitions& definitions = DrawingPresetDefinitions::shared();
    // The streamed description is evaluated only when the assertion fails, which is exactly when
    // there is a failure to dereference.
    ASSERT_FALSE(definitions.failure()) << definitions.failure()->description();
    EXPECT_EQ(definitions.shapes().size(), 186u);
    EXPECT_NE(definitions.find("downArrow"), nullptr);
    EXPECT_NE(definitions.find("upDownArrow"), nullptr);
    // Drawn by code, always.
    EXPECT_EQ(definitions.find("upArrow"), nullptr);
    // Repeated calls return the same object, so pointers from find stay comparable between
    // callers.
    EXPECT_EQ(&DrawingPresetDefinitions::shared(), &definitions);
}

TEST(DrawingPresetDefinitionsPath, ConvertsCommandsAndRefusesMalformedOnes) {
    // Height is left unset and has to stay unset in the result. Names such as l or wd2 pass
    // through as text; they are resolved only when the geometry is projected.
    const Definition::Path path{.width = 21600,
                                .fillMode = "none",
                                .stroke = false,
                                .commands = {{"moveTo", "l", "t"},
                                             {"lnTo", "r", "0"},
                                             {"quadBezTo", "1", "2", "3", "4"},
                                             {"cubicBezTo", "1", "2", "3", "4", "5", "6"},
                                             {"arcTo", "wd2", "hd2", "cd2", "-5400000"},
                                             {"close"}}};
    const GeometryPath expected{.width = 21600,
                                .fillMode = "none",
                                .stroke = false,
                                .commands = {PathCommand::move({"l", "t"}), PathCommand::line({"r", "0"}),
                                             PathCommand::quadratic({"1", "2"}, {"3", "4"}),
                                             PathCommand::cubic({"1", "2"}, {"3", "4"}, {"5", "6"}),
                                             PathCommand::arc("wd2", "hd2", "cd2", "-5400000"), PathCommand::close()}};
    EXPECT_EQ(path.geometry(), expected);

    const std::string badCount = "標準図形の操作・座標数が不正です。";
    // Name and operand count are matched together, so an unknown or wrongly capitalised operation
    // gets the same message as a wrong count. Only an empty command has its own.
    const struct {
        std::vector<std::string> command;
        std::string message;
    } cases[] = {
        {{}, "標準図形の操作が空です。"}, {{"close", "0"}, badCount},        {{"arcTo", "1", "2", "3"}, badCount},
        {{"moveTo", "1"}, badCount},      {{"curveTo", "1", "2"}, badCount}, {{"MoveTo", "1", "2"}, badCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A valid moveTo comes first, so the fault lies in the second command, and it fails the
        // path as a whole.
        const Definition::Path bad{.commands = {{"moveTo", "0", "0"}, c.command}};
        EXPECT_EQ(geometryFailure([&] { bad.geometry(); }), c.message);
    }
}

TEST(DrawingPresetDefinitionsDefinition, CorrectsTheStandardsSurplusOperandInGuidesOnly) {
    // The operation takes three operands, so the trailing 0 is surplus. The adjustment has the
    // same text as the first guide but must keep it, and the third guide, with two spaces before
    // its last operand, also comes through unchanged.
    const Definition definition{.adjustments = {{"adj", "+- xH 0 dxB 0"}},
                                .guides = {{"xB", "+- xH 0 dxB 0"}, {"yJ", "+- yI 0 dyJ 0"}, {"x", "+- xH 0 dxB  0"}},
                                .paths = {}};
    const CustomGeometry geometry = definition.geometry();
    EXPECT_EQ(geometry.guides,
              (std::vector<GeometryGuide>{{"xB", "+- xH 0 dxB"}, {"yJ", "+- yI 0 dyJ"}, {"x", "+- xH 0 dxB  0"}}));
    EXPECT_EQ(geometry.adjustments, (std::vector<GeometryGuide>{{"adj", "+- xH 0 dxB 0"}}));
    EXPECT_EQ(geometry.rawXML, "");

    // A guide is a list of exactly two strings, a name and a formula.
    const Definition malformed{.guides = {{"x", "val 1", "extra"}}};
    EXPECT_EQ(geometryFailure([&] { malformed.geometry(); }), "標準図形のguide宣言が不正です。");
}

TEST(DrawingPresetDefinitionsDefinition, ValuesApplyAdjustmentsOverridesAndGuidesInOrder) {
    // Guide a reads the built-in w before the second guide replaces it, and b reads it afterwards,
    // so the order of evaluation shows in the values.
    const Definition definition{.adjustments = {{"adj", "val 25000"}},
                                .guides = {{"a", "*/ w adj 100000"}, {"w", "val 7"}, {"b", "+- w 0 0"}}};
    const DrawingGuideValues defaults = definition.values({100, 10}, {});
    // 100 points are 1,270,000 EMU, and × 25,000 / 100,000 gives 317,500.
    EXPECT_EQ(defaults.values.at("a"), 317'500);
    // A guide may redefine a built-in name; later guides see the new value.
    EXPECT_EQ(defaults.values.at("w"), 7);
    EXPECT_EQ(defaults.values.at("b"), 7);

    const DrawingGuideValues overridden = definition.values({100, 10}, {{"adj", "val 50000"}});
    // The override replaces the declared 25,000 before the guides run, which doubles the result.
    EXPECT_EQ(overridden.values.at("a"), 635'000);

    // Guides may redefine w, but an adjustment named w is refused. Empty names are refused in both
    // lists, and an override must name a declared adjustment once and carry a complete formula.
    const struct {
        Definition definition;
        std::vector<GeometryGuide> overrides;
        std::string message;
    } cases[] = {
        {{.adjustments = {{"w", "val 1"}}}, {}, "図形guide名が空または重複しています。"},
        {{.adjustments = {{"adj", "val 1"}, {"adj", "val 2"}}}, {}, "図形guide名が空または重複しています。"},
        {{.adjustments = {{"", "val 1"}}}, {}, "図形guide名が空または重複しています。"},
        {{.guides = {{"", "val 1"}}}, {}, "図形guide名が空または重複しています。"},
        {definition, {{"adj", "val 1"}, {"adj", "val 2"}}, "図形の調整値 adj は未対応または重複しています。"},
        {definition, {{"adj2", "val 1"}}, "図形の調整値 adj2 は未対応または重複しています。"},
        {definition, {{"adj", "val"}}, "図形guide式の演算または引数数が未対応・不正です。"},
        {{.adjustments = {{"adj", "val 1"}}, .guides = {{"x", "val 1", "extra"}}},
         {},
         "標準図形のguide宣言が不正です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(geometryFailure([&] { c.definition.values({100, 10}, c.overrides); }), c.message);
    }
}

TEST(DrawingPresetDefinitionsDefinition, ShadedPathsAreTheFourShadingModes) {
    // Builds a definition with one path for each given mode; an empty optional stands for a path
    // without the attribute.
    const auto withModes = [](std::vector<std::optional<std::string>> modes) {
        Definition definition;
        for (auto& mode : modes) definition.paths.push_back({.fillMode = mode});
        return definition.hasShadedPaths();
    };
    // One shaded path among unshaded ones is enough.
    EXPECT_TRUE(withModes({std::nullopt, "darkenLess", "norm"}));
    EXPECT_TRUE(withModes({"lighten"}));
    // Neither an absent mode, nor norm, nor none counts as shading, and a definition without paths
    // has none.
    EXPECT_FALSE(withModes({std::nullopt, "norm", "none"}));
    EXPECT_FALSE(withModes({}));
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
