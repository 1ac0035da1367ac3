// Audits every real deck of the shared reference folder, when there is one; skips without it.
// A deck the adapter refuses must be refused with a PresentationThemeError, never a crash.
#include <PresentationThemeKit/DocumentAudit.hpp>

#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <OOXMLTestSupport/CorpusDecks.hpp>

#include <gtest/gtest.h>

#include <iostream>

TEST(CorpusAudit, EveryDeckIsAuditedOrRefusedCleanly) {
    const auto folder = OOXMLTestSupport::corpusFolder();
    if (!folder) GTEST_SKIP() << "no reference decks here";
    const auto decks = OOXMLTestSupport::corpusDecks(*folder);
    int audited = 0;
    for (const auto& path : decks) {
        SCOPED_TRACE(path.filename().string());
        try {
            const auto document = PPTXAdapter::PresentationDocument::open(path);
            const auto inventory = document.inspect();
            EXPECT_EQ(inventory.partCounts.size(), 10u);
            PresentationThemeKit::audit(document, {std::set<Themes::FontName>{}, {Themes::LanguageTag("en-US")}});
            ++audited;
        } catch (const PresentationModel::PresentationThemeError& error) {
            std::cout << path.filename().string() << ": " << error.description() << "\n";
        }
    }
    EXPECT_GT(audited, 0);
}
