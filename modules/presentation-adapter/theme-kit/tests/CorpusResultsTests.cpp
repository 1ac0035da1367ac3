// The results of opening the real decks of the shared reference folder must not change when the
// reading machinery is made faster: for every deck, the JSON of its inventory, its audit, its
// hidden slides and the preview of a fixed plan is fingerprinted and compared with the
// fingerprint recorded before that work. Skips without the folder; decks added to the folder
// since the recording are named and left unchecked.
#include <AuditEngine/AuditEngine.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/Identity.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationModel/ThemeAudit.hpp>

#include <OOXMLTestSupport/CorpusDecks.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <string>

namespace {

using namespace PresentationModel;

// Recorded from the code before the fast reading path (deck file name to SHA-256 of its results).
const std::map<std::string, std::string>& recordedDigests() {
    static const std::map<std::string, std::string> digests = {
#include "CorpusResultDigests.inc"
    };
    return digests;
}

RepairPlan fixedPlan() {
    RepairPlan plan;
    plan.rules = {
        RepairRule{RepairRule::ReplaceFont{Themes::FontName("Calibri"),
                                           FontDestination::named(Themes::FontName("Inter")),
                                           {Themes::FontScript::latin, Themes::FontScript::eastAsian}}},
        RepairRule{RepairRule::ReplaceLanguage{Themes::LanguageTag("en-US"), Themes::LanguageTag("en-GB")}},
        RepairRule{RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::treatAsBody}},
    };
    return plan;
}

// One text per read, each a JSON dump or the error that ended the read.
std::string resultsOf(const std::filesystem::path& deck) {
    std::string text;
    const auto add = [&text](const char* label, auto read) {
        text += label;
        text += ": ";
        try {
            text += read();
        } catch (const PresentationThemeError& error) {
            text += "error " + error.description();
        } catch (const std::exception& error) {
            text += std::string("error ") + error.what();
        }
        text += "\n";
    };
    std::optional<PPTXAdapter::PresentationDocument> document;
    add("open", [&] {
        document = PPTXAdapter::PresentationDocument::open(deck);
        return std::string("ok");
    });
    if (!document) return text;
    add("inventory", [&] { return encodeJSON(document->inspect()).dump(); });
    add("audit", [&] {
        const AuditInputs inputs{std::set<Themes::FontName>{Themes::FontName("Calibri"), Themes::FontName("Arial")},
                                 {Themes::LanguageTag("en-US")}};
        return encodeJSON(AuditEngine::audit(document->inspect(), document->themeSchemes(), inputs)).dump();
    });
    add("hidden", [&] { return JSONValue(document->hiddenSlideNumbers()).dump(); });
    add("preview", [&] { return encodeJSON(document->preview(fixedPlan())).dump(); });
    return text;
}

TEST(CorpusResults, InventoriesAuditsAndPreviewsAreUnchanged) {
    const auto folder = OOXMLTestSupport::corpusFolder();
    if (!folder) GTEST_SKIP() << "no reference decks here";
    const auto decks = OOXMLTestSupport::corpusDecks(*folder);
    int compared = 0;
    for (const auto& path : decks) {
        const std::string name = path.filename().string();
        const std::string text = resultsOf(path);
        const std::string digest = Platform::SHA256::hex(
            Platform::SHA256::digest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
        const auto recorded = recordedDigests().find(name);
        if (recorded == recordedDigests().end()) {
            std::cout << "not recorded: {\"" << name << "\", \"" << digest << "\"},\n";
            continue;
        }
        EXPECT_EQ(digest, recorded->second) << name << " gives other results than before:\n" << text.substr(0, 2000);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
