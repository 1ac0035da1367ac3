/*
 * Finds installed fonts through a fontconfig configuration of its own and hands them out as `Font`
 * values: by name, by generic family, by the characters a face must cover, or by traits within a
 * family. The free functions at the end all go to one shared `Catalog`, which lists every usable
 * face when it is first needed. A request first looks in the name tables or in a table of earlier
 * answers, and only then asks fontconfig to match or sort. What fontconfig returns is turned back
 * into the listed description, then opened. A face that fails to open counts as missing, so
 * callers get no font, the next candidate or the base font, depending on the request.
 */
#include "Orvessa/PresentationRendering/FontCatalog.hpp"

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include <Platform/Text.hpp>

#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering::FontCatalog {

namespace {

// Office families and the metric-compatible families Debian installs. Bound
// "same", so the stand-in counts as the named font (see `named`).
constexpr std::string_view officeRules = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>Calibri</family><accept><family>Carlito</family></accept></alias>
  <alias binding="same"><family>Calibri Light</family><accept><family>Carlito</family></accept></alias>
  <alias binding="same"><family>Cambria</family><accept><family>Caladea</family></accept></alias>
  <alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>
  <alias binding="same"><family>Helvetica</family><accept><family>Liberation Sans</family></accept></alias>
  <alias binding="same"><family>Times New Roman</family><accept><family>Liberation Serif</family></accept></alias>
  <alias binding="same"><family>Times</family><accept><family>Liberation Serif</family></accept></alias>
  <alias binding="same"><family>Courier New</family><accept><family>Liberation Mono</family></accept></alias>
  <alias binding="same"><family>Courier</family><accept><family>Liberation Mono</family></accept></alias>
  <alias binding="same"><family>MS Gothic</family><accept><family>IPAGothic</family></accept></alias>
  <alias binding="same"><family>ＭＳ ゴシック</family><accept><family>IPAGothic</family></accept></alias>
  <alias binding="same"><family>MS PGothic</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>ＭＳ Ｐゴシック</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>MS UI Gothic</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>MS Mincho</family><accept><family>IPAMincho</family></accept></alias>
  <alias binding="same"><family>ＭＳ 明朝</family><accept><family>IPAMincho</family></accept></alias>
  <alias binding="same"><family>MS PMincho</family><accept><family>IPAPMincho</family></accept></alias>
  <alias binding="same"><family>ＭＳ Ｐ明朝</family><accept><family>IPAPMincho</family></accept></alias>
  <alias binding="same"><family>Meiryo</family><accept><family>Noto Sans CJK JP</family></accept></alias>
  <alias binding="same"><family>メイリオ</family><accept><family>Noto Sans CJK JP</family></accept></alias>
  <alias binding="same"><family>Meiryo UI</family><accept><family>Noto Sans CJK JP</family></accept></alias>
  <alias binding="same"><family>Yu Gothic</family><accept><family>Noto Sans CJK JP</family></accept></alias>
  <alias binding="same"><family>游ゴシック</family><accept><family>Noto Sans CJK JP</family></accept></alias>
  <alias binding="same"><family>Yu Gothic UI</family><accept><family>Noto Sans CJK JP</family></accept></alias>
  <alias binding="same"><family>Yu Mincho</family><accept><family>Noto Serif CJK JP</family></accept></alias>
  <alias binding="same"><family>游明朝</family><accept><family>Noto Serif CJK JP</family></accept></alias>
  <alias binding="same"><family>Malgun Gothic</family><accept><family>Noto Sans CJK KR</family></accept></alias>
  <alias binding="same"><family>맑은 고딕</family><accept><family>Noto Sans CJK KR</family></accept></alias>
  <alias binding="same"><family>Gulim</family><accept><family>Noto Sans CJK KR</family></accept></alias>
  <alias binding="same"><family>굴림</family><accept><family>Noto Sans CJK KR</family></accept></alias>
  <alias binding="same"><family>Dotum</family><accept><family>Noto Sans CJK KR</family></accept></alias>
  <alias binding="same"><family>돋움</family><accept><family>Noto Sans CJK KR</family></accept></alias>
  <alias binding="same"><family>Batang</family><accept><family>Noto Serif CJK KR</family></accept></alias>
  <alias binding="same"><family>바탕</family><accept><family>Noto Serif CJK KR</family></accept></alias>
  <alias binding="same"><family>Gungsuh</family><accept><family>Noto Serif CJK KR</family></accept></alias>
  <alias binding="same"><family>궁서</family><accept><family>Noto Serif CJK KR</family></accept></alias>
</fontconfig>
)";

// Family names that stand for a kind of font rather than a font.
constexpr std::array<std::string_view, 10> genericFamilies{"sans-serif", "serif",   "monospace", "sans",  "mono",
                                                           "cursive",    "fantasy", "system-ui", "emoji", "math"};

// A BCP 47 tag in fontconfig's form: the language alone, except that Chinese
// keeps its region ("zh-tw"), which decides the glyph forms.
std::string fontconfigLanguage(const std::string& tag) {
    // Starts with one empty part, so `front()` is valid even for an empty tag. Letters are lowered
    // as they are copied: "pt-BR" becomes "pt" and "br" and gives "pt", while "zh_HK" gives
    // "zh-hk".
    std::vector<std::string> parts(1);
    for (char c : tag) {
        if (c == '-' || c == '_') {
            parts.emplace_back();
        } else {
            parts.back() += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    if (parts.front() != "zh") return parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "cn" || part == "sg" || part == "tw" || part == "hk" || part == "mo") return "zh-" + part;
        if (part == "hant") return "zh-tw";
    }
    // Chinese with no region or script that decides otherwise, such as "zh" or "zh-Hans", is taken
    // as simplified.
    return "zh-cn";
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The result points into `text` and lasts no longer than it does.
const FcChar8* bytes(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Reads all values of a property, pairing the value at each position with the language at the same
// position. The first English one is moved to the front, because `Font::familyName` and
// `Font::fullName` take the first entry. The others keep their order.
std::vector<std::string> localizedStrings(FcPattern* pattern, const char* object, const char* languageObject) {
    std::vector<std::string> values;
    // `SIZE_MAX` means no English value has been seen yet.
    std::size_t english = SIZE_MAX;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
        FcChar8* language = nullptr;
        if (english == SIZE_MAX && FcPatternGetString(pattern, languageObject, i, &language) == FcResultMatch &&
            std::string_view(reinterpret_cast<char*>(language)) == "en") {
            english = values.size();
        }
        values.emplace_back(reinterpret_cast<char*>(value));
    }
    // Only the stretch up to the English value turns: with English third, [ja, fr, en, de] becomes
    // [en, ja, fr, de].
    if (english != SIZE_MAX && english != 0)
        std::rotate(values.begin(), values.begin() + english, values.begin() + english + 1);
    return values;
}

// Copies what the catalogue needs out of a pattern, so the description outlives it. A property the
// pattern lacks leaves its variable as it was, which is why weight and slant start out as regular
// and roman.
FontDescription describe(FcPattern* pattern) {
    FontDescription description;
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch)
        description.file = reinterpret_cast<char*>(text);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &description.index);
    description.families = localizedStrings(pattern, FC_FAMILY, FC_FAMILYLANG);
    description.fullNames = localizedStrings(pattern, FC_FULLNAME, FC_FULLNAMELANG);
    if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &text) == FcResultMatch) {
        description.postScriptName = reinterpret_cast<char*>(text);
    }
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    // Demi-bold (180) and heavier count as bold, medium (100) does not. Oblique counts as italic.
    description.traits = {.bold = weight >= FC_WEIGHT_DEMIBOLD, .italic = slant != FC_SLANT_ROMAN};
    return description;
}

class Catalog {
public:
    // The order matters: the office rules are added to the system's configuration, and the fonts
    // are built only once both are loaded. The catalogue is never left empty, which `match` relies
    // on when it falls back to the first listed face.
    Catalog() {
        config_ = FcConfigCreate();
        // The null path loads fontconfig's default configuration. The rules are passed as a bare
        // pointer, which needs the terminating null that the string literal behind the view
        // supplies.
        if (!config_ || !FcConfigParseAndLoad(config_, nullptr, FcTrue) ||
            !FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(officeRules.data()), FcTrue) ||
            !FcConfigBuildFonts(config_)) {
            throw std::runtime_error("fontconfig cannot read its configuration");
        }
        listFonts();
        if (byFile_.empty()) throw std::runtime_error("fontconfig lists no installed font");
    }

    // Tries the PostScript name, then the full name, then the family, all under the normalized
    // key. A hit in the first two ends the search even if that face fails to open. Only the family
    // step needs fontconfig, so only it has a table of answers.
    std::optional<Font> named(std::string_view name, double size) {
        std::string key = normalizedName(name);
        if (key.empty()) return std::nullopt;
        std::lock_guard lock(mutex_);
        if (auto found = byPostScriptName_.find(key); found != byPostScriptName_.end())
            return opened(found->second, size);
        if (auto found = byFullName_.find(key); found != byFullName_.end()) return opened(found->second, size);
        // Matching is costly and every text box asks again: each name's answer is kept (a bounded number).
        constexpr std::size_t kept = 256;
        auto found = namedFaces_.find(key);
        if (found == namedFaces_.end()) {
            // When the table is full it is emptied outright rather than trimmed. `found` is
            // invalid after that, but it is assigned anew from `emplace` on the next line. A name
            // with no match is stored too, as an empty answer, so it is not searched for again.
            if (namedFaces_.size() >= kept) namedFaces_.clear();
            found = namedFaces_.emplace(key, matchNamed(key, name)).first;
        }
        if (!found->second) return std::nullopt;
        std::optional<Font> font = opened(found->second->face, size);
        // The mark is set for each request and not stored, so it carries the spelling this caller
        // used even when another spelling filled the entry.
        if (font && found->second->standIn) font = font->standingInFor(std::string(name));
        return font;
    }

    // Always gives a font or throws: the matched face, else the first listed face that opens. The
    // size is not part of the key, so all sizes share one match.
    Font system(const std::string& generic, const std::optional<std::string>& language, double size) {
        std::lock_guard lock(mutex_);
        // Asked for every character that falls back: matches are kept (a bounded number).
        constexpr std::size_t kept = 64;
        // The tag is kept as the caller wrote it, so "zh-TW" and "zh-Hant" have separate entries
        // though they lead to the same pattern.
        auto wanted = std::pair(generic, language.value_or("en"));
        auto found = systemFaces_.find(wanted);
        if (found == systemFaces_.end()) {
            if (systemFaces_.size() >= kept) systemFaces_.clear();
            found = systemFaces_.emplace(wanted, match(familyPattern(generic, wanted.second, {}))).first;
        }
        if (auto font = opened(found->second, size)) return *font;
        // The matched face cannot be opened: any face that can keeps the text drawable.
        for (const auto& [key, description] : byFile_) {
            if (auto font = opened(description, size)) return *font;
        }
        throw std::runtime_error("no installed font can be opened");
    }

    std::optional<std::string> genericOf(std::string_view name) {
        std::string key = normalizedName(name);
        if (key.empty()) return std::nullopt;
        std::lock_guard lock(mutex_);
        // Every text box whose family is missing asks again: answers are kept (a bounded number).
        constexpr std::size_t kept = 256;
        auto found = genericFamilies_.find(key);
        if (found == genericFamilies_.end()) {
            if (genericFamilies_.size() >= kept) genericFamilies_.clear();
            found = genericFamilies_.emplace(key, substitutedGeneric(std::string(name))).first;
        }
        return found->second;
    }

    // Picks the first face in the fallback order that covers every scalar of `character`, which
    // may be several scalars drawn together. When none does, the base font is returned, so the
    // caller always has something to draw with.
    Font forCharacter(std::u32string_view character, const std::optional<std::string>& language, const Font& base) {
        std::lock_guard lock(mutex_);
        FcCharSet* needed = FcCharSetCreate();
        // Exempt scalars do not have to be covered. If all are exempt the set stays empty, and
        // being a subset of any set, it accepts the first face that opens.
        for (char32_t scalar : character) {
            if (!UnicodeText::isCoverageExempt(scalar)) FcCharSetAddChar(needed, scalar);
        }
        // `fallbackOrders_` owns this set; it stays valid here because the lock is held and the
        // loop adds no order.
        const FcFontSet* sorted = fallbackOrder(base.familyName(), language.value_or("en"));
        std::optional<Font> chosen;
        for (int i = 0; sorted && i < sorted->nfont && !chosen; ++i) {
            FcCharSet* charset = nullptr;
            // The character set still belongs to the pattern, so it is not destroyed here.
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
            // If a covering face fails to open, `chosen` stays empty and the loop goes on to the
            // next one.
            if (FcCharSetIsSubset(needed, charset)) chosen = opened(known(sorted->fonts[i]), base.pointSize());
        }
        FcCharSetDestroy(needed);
        return chosen.value_or(base);
    }

    // Gives the face of the same family with exactly these traits, or none.
    std::optional<Font> withTraits(const Font& font, FontTraits traits) {
        std::lock_guard lock(mutex_);
        // Every span of bold or italic text asks again, and matching is costly:
        // the family's answer for each pair of traits is kept.
        auto key = std::tuple(font.familyName(), traits.bold, traits.italic);
        auto found = traitFaces_.find(key);
        if (found == traitFaces_.end()) {
            FontDescription matched = match(familyPattern(font.familyName(), {}, traits));
            // Fontconfig answers with the nearest face it has, so the result has to be checked. If
            // a family has bold but no bold italic, asking for both may return the plain bold or
            // another family; either is stored as no answer.
            bool sameFamily = std::ranges::find(matched.families, font.familyName()) != matched.families.end();
            std::optional<FontDescription> face;
            if (sameFamily && matched.traits == traits) face = std::move(matched);
            found = traitFaces_.emplace(std::move(key), std::move(face)).first;
        }
        if (!found->second) return std::nullopt;
        std::optional<Font> styled = opened(*found->second, font.pointSize());
        // Restyling opens a new `Font`, which has no mark, so the note that it stands in for
        // another family is carried over.
        if (styled && !font.standsInFor().empty()) styled = styled->standingInFor(font.standsInFor());
        return styled;
    }

private:
    // An answer of `matchNamed`, as kept in `namedFaces_`.
    struct NamedFace {
        FontDescription face;
        /// Found through a "same"-bound alias rather than under its own name.
        bool standIn = false;
    };

    // The face of an installed family, else of a "same"-bound alias's
    // compatible family in its place; none when neither is installed.
    std::optional<NamedFace> matchNamed(const std::string& key, std::string_view name) {
        if (auto family = familyNames_.find(key); family != familyNames_.end()) {
            // Uses the family's own spelling from the font rather than the key, which has lost its
            // spaces and capitals. Without traits the pattern asks for regular and roman.
            return NamedFace{match(familyPattern(family->second, {}, {})), false};
        }
        Pattern pattern = familyPattern(std::string(name), {}, {});
        std::vector<std::string> substitutes = sameBoundFamilies(pattern.get());
        // Without a substitute nothing could be accepted below, so the costly match is skipped.
        if (substitutes.empty()) return std::nullopt;
        FontDescription matched = match(std::move(pattern));
        for (const std::string& family : matched.families) {
            if (std::ranges::find(substitutes, normalizedName(family)) != substitutes.end()) {
                return NamedFace{std::move(matched), true};
            }
        }
        return std::nullopt;
    }

    struct FontSetDeleter {
        void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
    };

    // Every installed face in fontconfig's order for the family, then
    // sans-serif, in the language. The first of them that covers a character is
    // the face fontconfig's sort would give with that character's set asked
    // for, as coverage ranks above everything the order is made of. Sorting
    // costs far more than scanning, so orders are kept (a bounded number).
    const FcFontSet* fallbackOrder(const std::string& family, const std::string& language) {
        constexpr std::size_t kept = 64;
        auto key = std::pair(family, language);
        if (auto found = fallbackOrders_.find(key); found != fallbackOrders_.end()) return found->second.get();
        Pattern pattern = familyPattern(family, language, {});
        // Added before the rules run, so they apply to both families.
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        // `FcFalse` turns trimming off. Trimming drops faces that add no character to those before
        // them, yet such a face may be the only one that holds all scalars of a cluster by itself.
        // If sorting fails, the null set is stored, and `forCharacter` checks for it.
        std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
            FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
        // Emptying the table frees the orders handed out earlier, so a caller must be done with
        // its pointer before `mutex_` is released.
        if (fallbackOrders_.size() >= kept) fallbackOrders_.clear();
        return fallbackOrders_.emplace(key, std::move(sorted)).first->second.get();
    }

    // Fills the face and name tables. It runs only from the constructor, and the tables do not
    // change afterwards.
    void listFonts() {
        // A pattern without properties matches every installed font.
        Pattern all(FcPatternCreate());
        // The listed patterns hold only the properties named here. One that `describe` reads but
        // this list lacks would silently take its default.
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG,
                                                FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
        FcFontSet* fonts = FcFontList(config_, all.get(), objects);
        FcObjectSetDestroy(objects);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FontDescription description = describe(fonts->fonts[i]);
            // Named instances of variable fonts carry the instance in the high
            // bits of the index; the default instance stands for the face.
            if (description.file.empty() || description.index >= 0x10000) continue;
            // `emplace` keeps the first entry if the same file and index are listed twice.
            byFile_.emplace(std::pair(description.file, description.index), description);
        }
        if (fonts) FcFontSetDestroy(fonts);
        // Sorted by file, so the first face to claim a name keeps it on every machine.
        for (const auto& [key, description] : byFile_) {
            byPostScriptName_.try_emplace(normalizedName(description.postScriptName), description);
            for (const std::string& name : description.fullNames)
                byFullName_.try_emplace(normalizedName(name), description);
            // Maps to the family's spelling and not to a face, since several faces share a family
            // and `match` has to choose among them.
            for (const std::string& name : description.families) familyNames_.try_emplace(normalizedName(name), name);
        }
        byPostScriptName_.erase("");
        byFullName_.erase("");
        familyNames_.erase("");
    }

    // A face fontconfig lists may still fail to open (removed since the cache
    // was made, or damaged): it then counts as not installed.
    static std::optional<Font> opened(const FontDescription& description, double size) {
        // `FontFace::open` turns its failures into `std::runtime_error` and remembers them, so
        // trying the same bad face again costs little.
        try {
            return Font(description, size);
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }

    // Starts a request that the caller still has to put through substitution. Weight and slant are
    // always set, so leaving out `traits` means regular and roman, not any style.
    static Pattern familyPattern(const std::string& family, const std::optional<std::string>& language,
                                 const std::optional<FontTraits>& traits) {
        Pattern pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, bytes(family));
        // The converted tag is a temporary that lives until the end of this statement, which is
        // enough because fontconfig stores its own copy.
        if (language) FcPatternAddString(pattern.get(), FC_LANG, bytes(fontconfigLanguage(*language)));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, traits && traits->bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, traits && traits->italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        return pattern;
    }

    // The families after the first that the configuration bound "same" or
    // strong to the requested one: metric-compatible substitutes, normalized.
    std::vector<std::string> sameBoundFamilies(FcPattern* pattern) {
        // Works on a duplicate, because `matchNamed` passes the same pattern on to `match`, which
        // runs the substitution itself; otherwise the rules would be applied twice.
        Pattern substituted(FcPatternDuplicate(pattern));
        FcConfigSubstitute(config_, substituted.get(), FcMatchPattern);
        std::vector<std::string> families;
        FcValue value;
        FcValueBinding binding;
        // Starts at 1 to pass over the requested family itself.
        for (int i = 1; FcPatternGetWithBinding(substituted.get(), FC_FAMILY, i, &value, &binding) == FcResultMatch;
             ++i) {
            // A weak binding marks a general fallback, which must not count as the named font.
            if (value.type != FcTypeString || binding == FcValueBindingWeak) continue;
            std::string family(reinterpret_cast<const char*>(value.u.s));
            // A generic name is no particular font, so it cannot be a substitute. With only such
            // names the list stays empty and `matchNamed` stops early.
            if (std::ranges::find(genericFamilies, family) != genericFamilies.end()) continue;
            families.push_back(normalizedName(family));
        }
        return families;
    }

    // The first of serif, sans-serif and monospace in the family list the
    // configuration makes of `family` (its alias rules name the generic family
    // of well-known fonts; without one, its default adds sans-serif).
    std::optional<std::string> substitutedGeneric(const std::string& family) {
        Pattern substituted = familyPattern(family, {}, {});
        FcConfigSubstitute(config_, substituted.get(), FcMatchPattern);
        FcValue value;
        // For a list such as "Foo", "DejaVu Sans", "sans-serif", the second entry is passed over,
        // as only whole names are compared, and the third gives "sans-serif". The short forms
        // "sans" and "mono" are returned as the full names.
        for (int i = 1; FcPatternGet(substituted.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i) {
            if (value.type != FcTypeString) continue;
            const std::string_view name(reinterpret_cast<const char*>(value.u.s));
            if (name == "serif") return "serif";
            if (name == "sans-serif" || name == "sans") return "sans-serif";
            if (name == "monospace" || name == "mono") return "monospace";
        }
        return std::nullopt;
    }

    // Takes the pattern over because substitution changes it. Fontconfig expects the
    // configuration's rules first and the defaults for unset properties second, before it matches.
    // The result is the nearest face rather than an exact one, so callers that need a certain
    // family or style check it themselves.
    FontDescription match(Pattern pattern) {
        FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        Pattern matched(FcFontMatch(config_, pattern.get(), &result));
        // Safe to dereference: the constructor throws when `byFile_` is empty.
        if (!matched) return byFile_.begin()->second;
        return known(matched.get());
    }

    // A matched pattern is the font's own merged with the request, so its names and style may
    // differ from the listed ones. Looking it up by file and index gives the same description for
    // a face however it was found. A face that was not listed, such as a named instance, keeps
    // what the pattern says.
    FontDescription known(FcPattern* pattern) {
        FontDescription description = describe(pattern);
        if (auto found = byFile_.find(std::pair(description.file, description.index)); found != byFile_.end()) {
            return found->second;
        }
        return description;
    }

    // Held by each public lookup for its whole run, since it guards the answer tables below. The
    // private helpers expect it to be held already and must not lock it, as it is not recursive.
    std::mutex mutex_;
    FcConfig* config_ = nullptr;
    // By file and index. Its sorted order also decides which face wins a shared name and which is
    // tried first when a system face will not open.
    std::map<std::pair<std::string, int>, FontDescription> byFile_;
    // This table and the next two are keyed by `normalizedName`, so lookups must normalize too.
    std::map<std::string, FontDescription> byPostScriptName_;
    std::map<std::string, FontDescription> byFullName_;
    std::map<std::string, std::string> familyNames_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<FcFontSet, FontSetDeleter>> fallbackOrders_;
    std::map<std::pair<std::string, std::string>, FontDescription> systemFaces_;
    std::map<std::string, std::optional<std::string>> genericFamilies_;
    // Has no size limit, and needs none: each family name has at most four pairs of traits.
    std::map<std::tuple<std::string, bool, bool>, std::optional<FontDescription>> traitFaces_;
    // An empty value means the name was searched for and not found.
    std::map<std::string, std::optional<NamedFace>> namedFaces_;
};

// Never destroyed: fonts handed out keep referring to it until the process ends.
Catalog& catalog() {
    // Built by the first call, with other threads waiting for it. If the constructor throws, the
    // error reaches the caller and the next call tries again.
    static auto* shared = new Catalog;
    return *shared;
}

}  // namespace

// Reduces a name to lower-case letters, marks and numbers, so "Times New Roman" and
// "times-new-roman" both become "timesnewroman". A name of punctuation alone comes out empty, and
// the lookups by name then answer with none.
std::string normalizedName(std::string_view name) {
    std::string normalized;
    // Nearly every name is ASCII, whose letters and digits are its only letters, marks and
    // numbers: the catalogue normalizes every name of every installed face as it opens.
    if (Platform::isASCII(name)) {
        for (const char byte : name) {
            const char lower = Platform::asciiLower(byte);
            if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) normalized += lower;
        }
        return normalized;
    }
    // The slower path for other scripts must treat ASCII characters as the path above does, or
    // mixed names would get differing keys. Width is not folded: full-width "ＭＳ" becomes
    // full-width "ｍｓ", not "ms".
    for (char32_t scalar : UnicodeText::scalars(name)) {
        if (!UnicodeText::isLetterMarkOrNumber(scalar)) continue;
        UnicodeText::appendUTF8(normalized, static_cast<char32_t>(u_tolower(static_cast<UChar32>(scalar))));
    }
    return normalized;
}

std::optional<Font> fontNamed(std::string_view name, double pointSize) {
    return catalog().named(name, pointSize);
}

Font systemFont(const std::optional<std::string>& language, double pointSize) {
    return catalog().system("sans-serif", language, pointSize);
}

std::optional<std::string> genericFamily(std::string_view name) {
    return catalog().genericOf(name);
}

// `generic` goes into the pattern as it is, so an answer from `genericFamily` can be passed
// straight in.
Font genericFont(const std::string& generic, const std::optional<std::string>& language, double pointSize) {
    return catalog().system(generic, language, pointSize);
}

Font fontForCharacter(std::u32string_view character, const std::optional<std::string>& language, const Font& base) {
    return catalog().forCharacter(character, language, base);
}

std::optional<Font> withTraits(const Font& font, FontTraits traits) {
    return catalog().withTraits(font, traits);
}

}  // namespace Orvessa::PresentationRendering::FontCatalog
