/*
 * Asks fontconfig which fonts the machine has and keeps two answers: a sorted list of family
 * names, and a set of every name a font goes by, against which a typeface is checked. Each is
 * built on its first request and kept until the process ends, so a font installed later is not
 * noticed before a restart.
 */
#include <Tavolin/InstalledFonts.hpp>

#include <Platform/Text.hpp>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace Tavolin {

namespace {

struct FontRecord {
    std::vector<std::string> families;  // the default (usually English) name first
    std::vector<std::string> fullNames;
    std::vector<std::string> postScriptNames;
};

std::vector<std::string> strings(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    // Fontconfig numbers a property's values from 0 and stops matching past the last one, which
    // ends the loop. The string still belongs to the pattern, so it is copied.
    for (int index = 0; FcPatternGetString(pattern, object, index, &value) == FcResultMatch; ++index)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

std::vector<FontRecord> listFonts() {
    std::vector<FontRecord> records;
    // An empty pattern matches every font; the object set below limits which properties come back.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects) return records;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                                  FcFontSetDestroy);
    if (!fonts) return records;
    for (int index = 0; index < fonts->nfont; ++index) {
        // The font set owns its patterns, so this one must not be destroyed here.
        FcPattern* font = fonts->fonts[index];
        records.push_back({strings(font, FC_FAMILY), strings(font, FC_FULLNAME), strings(font, FC_POSTSCRIPT_NAME)});
    }
    return records;
}

std::vector<std::string> buildFamilies() {
    std::vector<std::string> families;
    for (const auto& record : listFonts()) {
        if (record.families.empty()) continue;
        const std::string& family = record.families.front();
        if (family.empty() || family.front() == '.') continue;
        families.push_back(family);
    }
    std::sort(families.begin(), families.end());
    // unique only drops neighbours, so the plain sort has to come first. The stable sort after it
    // then leaves names that compare as equal in byte order.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    std::stable_sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        return Platform::localizedStandardCompare(a, b) < 0;
    });
    return families;
}

std::unordered_set<Themes::FontName> buildNames() {
    std::unordered_set<Themes::FontName> names;
    auto insertAll = [&names](const std::vector<std::string>& values) {
        for (const auto& value : values) names.insert(Themes::FontName(value));
    };
    for (const auto& record : listFonts()) {
        insertAll(record.families);
        insertAll(record.fullNames);
        insertAll(record.postScriptNames);
    }
    return names;
}

}  // namespace

const std::vector<std::string>& installedFontFamilies() {
    static const std::vector<std::string> families = buildFamilies();
    return families;
}

const std::unordered_set<Themes::FontName>& installedFontNames() {
    static const std::unordered_set<Themes::FontName> names = buildNames();
    return names;
}

std::optional<std::string> installationWarning(const std::string& typeface) {
    // An empty typeface gets no warning, and a family, full or PostScript name is enough to count
    // as installed.
    if (typeface.empty() || installedFontNames().contains(Themes::FontName(typeface))) return std::nullopt;
    return "Not installed on this computer";
}

}  // namespace Tavolin
