#include "Orvessa/PresentationRendering/FontResolver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "FontKey.hpp"
#include "Orvessa/PresentationRendering/FontCatalog.hpp"
#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering {

namespace {

using PresentationModel::LayoutRun;
using Script = FontResolver::Script;

// Both ends are included.
struct ScalarRange {
    char32_t first;
    char32_t last;
};

template <std::size_t N>
bool inAny(char32_t scalar, const std::array<ScalarRange, N>& ranges) {
    return std::ranges::any_of(ranges, [&](const ScalarRange& r) { return scalar >= r.first && scalar <= r.last; });
}

constexpr std::array<ScalarRange, 4> kana{{{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F}, {0x1B000, 0x1B16F}}};
// CJK ideographs and CJK symbols and punctuation.
constexpr std::array<ScalarRange, 4> ideographs{
    {{0x3400, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x323AF}, {0x3000, 0x303F}}};
constexpr std::array<ScalarRange, 5> hangul{
    {{0xAC00, 0xD7FF}, {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xFFA0, 0xFFDC}}};
// Leaves out 0xFF61 to 0xFFDF, where the half-width kana and Hangul of the tables above lie.
constexpr std::array<ScalarRange, 2> fullWidth{{{0xFF01, 0xFF60}, {0xFFE0, 0xFFEE}}};
// These blocks hold punctuation and symbols as well, so script() also asks for a letter or mark.
constexpr std::array<ScalarRange, 7> latinBlocks{{{0x0000, 0x024F},
                                                  {0x1D00, 0x1DBF},
                                                  {0x1E00, 0x1EFF},
                                                  {0xA720, 0xA7FF},
                                                  {0xAB30, 0xAB6F},
                                                  {0x10780, 0x107BF},
                                                  {0x1DF00, 0x1DFFF}}};

struct TraitName {
    bool FontTraits::*trait;
    std::string_view name;
};
// In the order notices name them.
constexpr std::array<TraitName, 2> traitNames{{{&FontTraits::bold, "太字"}, {&FontTraits::italic, "斜体"}}};

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.starts_with(prefix);
}

// Language tags are ASCII.
std::string lowercasedTag(const std::string& tag) {
    std::string lower = tag;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

// The families the run offers for a script, in the order they are tried.
std::vector<std::optional<std::string>> candidateFamilies(Script script, const LayoutRun& run) {
    switch (script) {
        case Script::latin:
            return {run.fontFamily};
        case Script::japanese:
        case Script::eastAsian:
            // Both scripts try the same families; they part only in the language
            // fallbackLanguage() gives.
            return {run.eastAsianFontFamily, run.fontFamily};
        case Script::complexScript:
            return {run.complexScriptFontFamily, run.fontFamily};
    }
    return {};
}

std::optional<std::string> fallbackLanguage(Script script, const std::optional<std::string>& language) {
    switch (script) {
        case Script::latin:
            return "en";
        case Script::japanese:
            if (language && startsWith(lowercasedTag(*language), "ja")) return language;
            return "ja";
        case Script::eastAsian:
        case Script::complexScript:
            return language;
    }
    return language;
}

// Applies bold and italic where the family has the faces: exactly the
// requested traits first, else bold alone, then italic on what that gave.
Font withRequestedTraits(Font font, FontTraits requested) {
    if (!requested.bold && !requested.italic) return font;
    if (auto exact = FontCatalog::withTraits(font, requested)) return *exact;
    if (requested.bold) {
        // Each step keeps the font's other trait as it stands. With both requested and only a bold
        // face in the family, the exact try fails, this one gives bold, and the italic try then
        // asks for bold italic and changes nothing.
        if (auto bold = FontCatalog::withTraits(font, {.bold = true, .italic = font.traits().italic})) font = *bold;
    }
    if (requested.italic) {
        if (auto italic = FontCatalog::withTraits(font, {.bold = font.traits().bold, .italic = true})) font = *italic;
    }
    return font;
}

// A missing family is stood in for by a face of its kind: the generic family
// (serif, sans-serif, monospace) of the first family the run names.
std::optional<std::string> genericFamily(const std::vector<std::optional<std::string>>& candidates) {
    for (const auto& candidate : candidates) {
        // named() refuses these names too. The first name left decides alone; later ones are not
        // asked.
        if (!candidate || candidate->empty() || candidate->starts_with('+')) continue;
        return FontCatalog::genericFamily(*candidate);
    }
    return std::nullopt;
}

// Builds up to two sentences, one for a fallback and one for missing traits, joined by a space;
// absent when neither applies.
std::optional<std::string> spanNotice(const std::vector<std::optional<std::string>>& candidates, bool fallback,
                                      const Font& font, FontTraits requested) {
    std::vector<std::string> parts;
    if (fallback) {
        std::string names;
        for (const auto& candidate : candidates) {
            if (!candidate || candidate->empty()) continue;
            names += (names.empty() ? "" : " / ") + *candidate;
        }
        parts.push_back("フォント " + (names.empty() ? std::string("未指定") : names) +
                        " または必要な字形が使えないため、" + font.postScriptName() + " を使用しました。");
    }
    std::string missing;
    for (const TraitName& trait : traitNames) {
        // Judged by the font finally chosen, so a trait it already has is not reported. With both
        // missing the text reads 太字・斜体.
        if (requested.*trait.trait && !(font.traits().*trait.trait)) {
            missing += (missing.empty() ? "" : "・") + std::string(trait.name);
        }
    }
    if (!missing.empty()) {
        parts.push_back(font.postScriptName() + " は指定された" + missing +
                        "を持たないため、利用できる書式で描画します。");
    }
    if (parts.empty()) return std::nullopt;
    std::string notice = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) notice += " " + parts[i];
    return notice;
}

}  // namespace

std::vector<ResolvedFontSpan> FontResolver::spans(const LayoutRun& run) {
    std::vector<ResolvedFontSpan> result;
    std::u16string text = UnicodeText::utf16(run.text);
    // Characters with no script of their own, such as spaces, take the one before them, so a space
    // after Hangul tries the same families as the Hangul. At the start of a run they count as
    // Latin.
    Script previous = Script::latin;
    FontTraits requested{.bold = run.bold, .italic = run.italic};
    for (std::u16string_view character : UnicodeText::characters(text)) {
        Script script = FontResolver::script(character, run.language).value_or(previous);
        previous = script;
        std::vector<std::optional<std::string>> candidates = candidateFamilies(script, run);
        std::optional<Font> font;
        for (const auto& candidate : candidates) {
            if (!candidate) continue;
            std::optional<Font> found = named(*candidate, run.fontSize);
            // The whole character must be covered, base and marks alike; a family that has only
            // part of it is passed over.
            if (found && covers(*found, character)) {
                font = found;
                break;
            }
        }
        bool fallback = !font;
        if (fallback) font = fallbackFont(script, character, run.language, run.fontSize, genericFamily(candidates));
        Font chosen = withRequestedTraits(*font, requested);
        std::optional<std::string> notice = spanNotice(candidates, fallback, chosen, requested);
        if (!result.empty() && sameFont(result.back().font, chosen) && result.back().notice == notice) {
            result.back().text.append(character);
        } else {
            result.push_back({std::u16string(character), chosen, std::move(notice)});
        }
    }
    return result;
}

Font FontResolver::fallbackFont(Script script, std::u16string_view character,
                                const std::optional<std::string>& language, double size,
                                const std::optional<std::string>& generic) {
    std::optional<std::string> fallbackIn = fallbackLanguage(script, language);
    Font system =
        generic ? FontCatalog::genericFont(*generic, fallbackIn, size) : FontCatalog::systemFont(fallbackIn, size);
    // For Latin, a system font that covers the character is enough. Other scripts go on to the
    // catalog's search by character even when this font covers them, passing the language along.
    if (script == Script::latin && covers(system, character)) return system;
    return FontCatalog::fontForCharacter(UnicodeText::scalars(character), fallbackIn, system);
}

std::optional<Font> FontResolver::named(const std::string& name, double size) {
    if (name.empty() || name.starts_with('+')) return std::nullopt;
    // The size is part of the key because a Font carries its size: one family at 10.5 and 18
    // points is two entries.
    std::string key = fontKey(name, size);
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    if (unavailable_.contains(key)) return std::nullopt;
    std::string wanted = normalized(name);
    std::optional<Font> font;
    // These names skip the lookup by name and get the catalog's system font for English, so they
    // never count as unavailable.
    if (wanted == "sfpro" || wanted == "sfprotext" || wanted == "sfprodisplay") {
        font = FontCatalog::systemFont(std::string("en"), size);
    } else {
        font = FontCatalog::fontNamed(name, size);
    }
    if (!font) {
        unavailable_.insert(key);
        return std::nullopt;
    }
    cache_.emplace(key, *font);
    return font;
}

// The order of the tests decides mixed characters, and one scalar is enough to settle a test: e
// followed by U+0301 is Latin through the e, although the mark lies outside latinBlocks. Absent
// means no script of its own, and spans() then uses the previous one.
std::optional<Script> FontResolver::script(std::u16string_view character, const std::optional<std::string>& language) {
    std::u32string scalars = UnicodeText::scalars(character);
    std::string lang = language ? lowercasedTag(*language) : std::string();
    auto any = [&](auto predicate) { return std::ranges::any_of(scalars, predicate); };
    if (any([](char32_t s) { return inAny(s, kana); })) return Script::japanese;
    if (any([](char32_t s) { return inAny(s, ideographs); })) {
        return startsWith(lang, "zh") || startsWith(lang, "ko") ? Script::eastAsian : Script::japanese;
    }
    if (any([](char32_t s) { return inAny(s, hangul); })) return Script::eastAsian;
    if (any([](char32_t s) { return inAny(s, fullWidth); })) {
        // The default is the other way round from ideographs: without a language tag, 漢 is
        // Japanese but a full-width Ａ is East Asian.
        return startsWith(lang, "ja") ? Script::japanese : Script::eastAsian;
    }
    auto isLatin = [](char32_t s) {
        // Digits are not letters, so they are tested apart; ASCII punctuation passes neither test
        // and ends up with no script.
        return (s >= U'0' && s <= U'9') || (UnicodeText::isLetterOrMark(s) && inAny(s, latinBlocks));
    };
    if (any(isLatin)) return Script::latin;
    if (any([](char32_t s) { return UnicodeText::isLetterOrMark(s) || UnicodeText::hasEmojiPresentation(s); })) {
        return Script::complexScript;
    }
    return std::nullopt;
}

bool FontResolver::covers(const Font& font, std::u16string_view text) {
    // One scalar without a glyph fails the whole text. Exempt scalars are skipped, and empty text
    // counts as covered.
    return std::ranges::all_of(UnicodeText::scalars(text), [&](char32_t scalar) {
        return UnicodeText::isCoverageExempt(scalar) || font.hasCharacter(scalar);
    });
}

std::string FontResolver::normalized(std::string_view name) {
    return FontCatalog::normalizedName(name);
}

bool FontResolver::sameFont(const Font& a, const Font& b) {
    return a.postScriptName() == b.postScriptName() && a.pointSize() == b.pointSize() && a.traits() == b.traits();
}

}  // namespace Orvessa::PresentationRendering
