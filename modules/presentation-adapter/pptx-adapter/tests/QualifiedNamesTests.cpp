// The collectors recognise DrawingML by local name under any prefix; the repair engine matches the
// qualified names as written ("a:latin"), so text under another prefix is listed but never patched.
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/RunPropertyCollector.hpp>
#include <RepairEngine/RepairEngine.hpp>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using PresentationModel::RepairRule;

std::string slideWithPrefix(const std::string& prefix) {
    const std::string a = prefix + ":";
    return "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" xmlns:" + prefix +
           "=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:cSld><p:spTree><p:sp><p:txBody><" + a +
           "p><" + a + "r><" + a + "rPr lang=\"de-DE\"><" + a + "latin typeface=\"Arial\"/></" + a + "rPr><" + a +
           "t>Text</" + a + "t></" + a + "r></" + a + "p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

TEST(QualifiedNames, CollectorReadsAnyPrefixEngineOnlyTheWrittenOne) {
    PresentationModel::RepairPlan plan;
    plan.rules = {
        {RepairRule::ReplaceFont{Themes::FontName("Arial"),
                                 PresentationModel::FontDestination::named(Themes::FontName("Inter")),
                                 {Themes::FontScript::latin}}},
        {RepairRule::ReplaceLanguage{Themes::LanguageTag("de-DE"), Themes::LanguageTag("de-AT")}},
    };
    const PPTXAdapter::PartJob job{0,       PresentationModel::PresentationPartKind::slide,
                                   1,       "ppt/slides/slide1.xml",
                                   nullptr, PPTXAdapter::PartScope::whole};

    // The typography walk of the bulk rules matches qualified names too.
    PresentationModel::RepairPlan bulk;
    bulk.rules = {{RepairRule::BulkLanguage{PresentationModel::TypographyRole::other,
                                            PresentationModel::TypographyScript::other, Themes::LanguageTag("fr-FR")}}};

    // Prefix; patches of the explicit rules; of the bulk rule; sites the walk found (language and font).
    const std::vector<std::tuple<std::string, std::size_t, std::size_t, std::size_t>> cases{{"a", 2, 1, 2},
                                                                                            {"x", 0, 0, 0}};
    for (const auto& [prefix, patchCount, bulkCount, siteCount] : cases) {
        const std::string xml = slideWithPrefix(prefix);
        const std::vector<std::uint8_t> data(xml.begin(), xml.end());

        const auto inventory = PPTXAdapter::RunPropertyCollector::collect(data, job);
        EXPECT_EQ(inventory.fonts.size(), 1U) << prefix;
        EXPECT_EQ(inventory.languages.size(), 1U) << prefix;

        const auto result = RepairEngine::patches(plan, data, job.path, std::nullopt, std::nullopt, {});
        EXPECT_EQ(result.patches.size(), patchCount) << prefix;
        const auto walked = RepairEngine::patches(bulk, data, job.path, std::nullopt, std::nullopt, {});
        EXPECT_EQ(walked.patches.size(), bulkCount) << prefix;
        EXPECT_EQ(walked.unclassified.size(), siteCount) << prefix;
    }
}

}  // namespace
