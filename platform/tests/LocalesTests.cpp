// Locale identifiers and their names through ICU. Expected texts are those of
// the installed ICU's CLDR data.
#include <algorithm>

#include <gtest/gtest.h>

#include <Platform/Locales.hpp>

namespace Platform {
namespace {

TEST(Locales, AvailableIdentifiersUseICUSeparators) {
    const auto identifiers = availableLocaleIdentifiers();
    const auto has = [&](const char* id) {
        return std::find(identifiers.begin(), identifiers.end(), id) != identifiers.end();
    };
    EXPECT_GT(identifiers.size(), 100u);
    EXPECT_TRUE(has("ja_JP") && has("en") && has("zh_Hant_TW"));
    EXPECT_FALSE(has("ja-JP"));
}

TEST(Locales, DisplayNamesOnlyWhereTheDataHasOne) {
    const struct {
        const char* identifier;
        const char* displayLocale;
        std::optional<std::string> name;
    } cases[] = {
        {"ja-JP", "en_US", "Japanese (Japan)"},
        {"ja_JP", "en_US", "Japanese (Japan)"},
        {"zh-Hant-TW", "en_US", "Chinese (Traditional, Taiwan)"},
        {"en-US", "ja_JP", "\u82F1\u8A9E (\u30A2\u30E1\u30EA\u30AB\u5408\u8846\u56FD)"},
        {"qx-ZZ", "en_US", std::nullopt},   // no language of that code
        {"x-none", "en_US", std::nullopt},  // private use only
        {"", "en_US", std::nullopt},
        {"not a tag", "en_US", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.identifier);
        EXPECT_EQ(localeDisplayName(test.identifier, test.displayLocale), test.name);
    }
}

}  // namespace
}  // namespace Platform
