#pragma once
// The fonts and language pages as values. The font list: one row per font of
// the deck, how much of its use is written directly, whether it is installed,
// and the actions of its menu. The language list: one toggle per tag, where
// the user marks the languages the deck is expected to be in; every change
// reruns the audit at once.
//
// Rows are keyed by FontUsage's identity ("font:" + name, or "unresolved"),
// which is also the occurrence-index key, so a font named "unresolved" is a
// row of its own.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>

namespace Tavolin {

struct FontRow {
    /// FontUsage's identity: the row's key and its occurrence-index key.
    std::string id;
    /// The font's name as stored, or "Unresolved theme reference" (drawn secondary).
    std::string name;
    bool isUnresolved = false;
    /// "%lld direct, %lld via theme".
    std::string detail;
    /// "Not installed" beside the count; never on the unresolved row.
    bool isMissing = false;
    std::string countText;

    bool operator==(const FontRow&) const = default;
};

struct LanguageRow {
    /// As stored.
    std::string tag;
    std::string countText;
    bool isExpected = false;

    bool operator==(const LanguageRow&) const = default;
};

std::vector<FontRow> fontRows(const std::vector<FontUsage>& fonts);
std::vector<LanguageRow> languageRows(const std::vector<LanguageUsage>& languages,
                                      const std::set<Themes::LanguageTag>& expected);

class TypographyInventory {
public:
    static constexpr const char* pickerTitle = "Typography";
    static constexpr const char* fontsTitle = "Fonts";
    static constexpr const char* languageTitle = "Language";
    static constexpr const char* notInstalled = "Not installed";
    static constexpr const char* unresolvedName = "Unresolved theme reference";
    static constexpr const char* changeFontsTitle = "Change All Fonts\u2026";
    static constexpr const char* changeLanguagesTitle = "Change Proofing Languages\u2026";
    static constexpr const char* showOccurrencesTitle = "Show occurrences";
    static constexpr const char* replaceFontTitle = "Replace this font\u2026";
    static constexpr const char* copyFontNameTitle = "Copy font name";
    static constexpr const char* fontsFooter =
        "A theme reference that resolves to nothing points at an empty slot in the theme \u2014 normal in Japanese "
        "decks, and not reported as a problem.";
    static constexpr const char* languagesHeader = "Languages in this presentation";
    static constexpr const char* unmarkedFooter =
        "Mark the languages you expect. Until you do, the language check is not evaluated \u2014 Tavolin does not "
        "guess which language a deck should be in.";
    static constexpr const char* checkingFooter = "Checking the marked languages\u2026";

    TypographyInventory(CommandRelay& relay, InspectorModel& model) : relay_(relay), model_(model) {}

    bool showsLists() const { return model_.inventory().has_value(); }

    /// The font list's open rows: view state, empty whenever the list is made anew.
    bool isExpanded(const std::string& id) const { return expanded_.contains(id); }
    void setExpanded(const std::string& id, bool expanded);
    /// "Show occurrences": opens the row; an open row stays open.
    void showOccurrences(const std::string& id) { setExpanded(id, true); }

    /// "Change All Fonts…": the bulk font sheet, with whatever starting font it has (none once dismissed).
    void changeAllFonts() { relay_.setEditor(TypographyEditor::fonts); }
    /// "Replace this font…": the bulk font sheet, starting from the row's font.
    void replaceFont(const FontRow& row);
    /// Only a row with a font name can be replaced or copied.
    static bool offersFontActions(const FontRow& row) { return !row.isUnresolved; }
    void changeLanguages() { relay_.setEditor(TypographyEditor::languages); }

    /// Marks or unmarks a tag; the audit reruns within the call.
    void setExpected(const std::string& tag, bool expected);
    /// The language section's footer.
    std::string languagesFooter() const;

private:
    CommandRelay& relay_;
    InspectorModel& model_;
    std::set<std::string> expanded_;
};

}  // namespace Tavolin
