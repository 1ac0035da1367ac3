// The slide masters and the font and colour schemes of their themes.
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "XMLParsing.hpp"

#include <PresentationModel/PresentationThemes.hpp>
#include <Themes/ClrSchemeCollector.hpp>
#include <Themes/FontSchemeCollector.hpp>

#include <memory>
#include <set>

namespace PPTXAdapter {

using PresentationModel::PresentationThemeError;

namespace {

// Hands the first colour scheme and the first font scheme directly under the theme elements to
// the scheme collectors; schemes anywhere else are never opened.
class ThemePartCollector : public Platform::XMLHandler {
public:
    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        const std::string_view local = Platform::localName(name);
        stack_.emplace_back(local);
        const auto depth = static_cast<int>(stack_.size());
        if (schemeDepth_ > 0) {
            if (activeColor_) activeColor_->enter(local, attributes, depth - schemeDepth_);
            if (activeFont_) activeFont_->enter(local, attributes, depth - schemeDepth_);
        } else if (depth == 3 && stack_[1] == "themeElements") {
            const std::string* schemeName = Platform::findAttribute(attributes, "name");
            if (local == "clrScheme" && !colorResult) {
                activeColor_ = std::make_unique<Themes::ClrSchemeCollector>(schemeName ? *schemeName : "");
                schemeDepth_ = 3;
            } else if (local == "fontScheme" && !fontResult) {
                activeFont_ = std::make_unique<Themes::FontSchemeCollector>(schemeName ? *schemeName : "");
                schemeDepth_ = 3;
            }
        } else if (depth == 1 && local == "theme") {
            const std::string* themeNameAttribute = Platform::findAttribute(attributes, "name");
            themeName = themeNameAttribute ? *themeNameAttribute : "";
        }
    }

    void endElement(const std::string&) override {
        const auto depth = static_cast<int>(stack_.size());
        if (schemeDepth_ > 0 && depth == schemeDepth_) {
            if (activeColor_) colorResult = std::move(activeColor_);
            if (activeFont_) fontResult = std::move(activeFont_);
            schemeDepth_ = 0;
        } else if (schemeDepth_ > 0 && depth > schemeDepth_) {
            if (activeColor_) activeColor_->leave(depth - schemeDepth_);
            if (activeFont_) activeFont_->leave(depth - schemeDepth_);
        }
        if (!stack_.empty()) stack_.pop_back();
    }

    std::string themeName;
    std::unique_ptr<Themes::ClrSchemeCollector> colorResult;
    std::unique_ptr<Themes::FontSchemeCollector> fontResult;

private:
    std::vector<std::string> stack_;
    std::unique_ptr<Themes::ClrSchemeCollector> activeColor_;
    std::unique_ptr<Themes::FontSchemeCollector> activeFont_;
    int schemeDepth_ = 0;
};

// The schemes of one master entry; a colour scheme lacking a slot cannot be formed.
std::pair<Themes::ThemeFontScheme, Themes::ThemeColorScheme> schemesOf(const MasterEntry& entry) {
    auto colors = Themes::ThemeColorScheme::make(Themes::ThemeID(entry.themePath + "#colors"),
                                                 entry.parsed.colorSchemeName, entry.parsed.colors);
    if (!colors) throw PresentationThemeError::invalidTheme(entry.themePath, "incomplete color scheme");
    return {fontSchemeOf(entry.themePath, entry.parsed), std::move(*colors)};
}

}  // namespace

Themes::ThemeFontScheme fontSchemeOf(const std::string& themePath, const ParsedTheme& theme) {
    return {Themes::ThemeID(themePath + "#fonts"), theme.fontSchemeName, theme.major, theme.minor};
}

ParsedTheme parseTheme(std::span<const std::uint8_t> bytes, const std::string& path) {
    ThemePartCollector collector;
    parseOrThrow(bytes, collector, path);

    const auto* color = collector.colorResult.get();
    if (color && color->failure) throw PresentationThemeError::invalidTheme(path, *color->failure);
    ParsedTheme theme;
    if (color) theme.colors = color->colors;
    std::string missing;
    for (const auto slot : Themes::allThemeColorSlots) {
        if (theme.colors.count(slot) == 0)
            missing += (missing.empty() ? "" : ", ") + std::string(Themes::toString(slot));
    }
    if (!missing.empty()) throw PresentationThemeError::invalidTheme(path, "missing color slot(s): " + missing);
    if (!collector.fontResult) throw PresentationThemeError::invalidTheme(path, "fontScheme not found");

    theme.themeName = collector.themeName;
    theme.colorSchemeName = color ? color->name : "";
    theme.fontSchemeName = collector.fontResult->name;
    theme.major = collector.fontResult->major;
    theme.minor = collector.fontResult->minor;
    return theme;
}

std::vector<MasterEntry> masterEntries(const PresentationDocument& document) {
    const std::string& presentationPath = document.presentationPartPath();
    const auto ids = document.presentationListIDs("sldMasterId");
    if (ids.empty()) throw PresentationThemeError::invalidPackage("no slide masters in " + presentationPath);
    const auto& rels = document.relationships(presentationPath);
    const OOXMLCore::RelationshipsByID relsByID(rels);

    std::vector<MasterEntry> entries;
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        const auto* relationship = relsByID[id];
        const auto path = relationship ? rels.resolveTarget(*relationship) : std::nullopt;
        if (!path) throw PresentationThemeError::invalidPackage("slide master relationship " + id + " not found");
        // A master listed twice is one master, numbered where it first appears.
        if (!seen.insert(*path).second) continue;
        // Named as written: a target such as an absolute URL resolves to no useful path.
        if (!document.archive().contains(*path))
            throw PresentationThemeError::invalidPackage("slide master " + relationship->target + " (relationship " +
                                                         id + ") not found");
        auto masterRels = document.relationships(*path);
        const auto* themeRelationship = masterRels.first("/theme");
        const auto themePath = themeRelationship ? masterRels.resolveTarget(*themeRelationship) : std::nullopt;
        if (!themePath) throw PresentationThemeError::invalidTheme(*path, "no theme relationship");
        ParsedTheme parsed = parseTheme(document.readPart(*themePath), *themePath);
        entries.push_back({*path, std::move(masterRels), *themePath, std::move(parsed)});
    }
    return entries;
}

PresentationModel::PresentationThemes themeSchemes(const PresentationDocument& document) {
    PresentationModel::PresentationThemes themes;
    const auto entries = masterEntries(document);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto [fonts, colors] = schemesOf(entries[i]);
        themes.masters.push_back(
            {static_cast<std::int64_t>(i + 1), entries[i].parsed.themeName, std::move(fonts), std::move(colors)});
    }
    return themes;
}

std::vector<MasterThemeLocation> masterThemeLocations(const PresentationDocument& document) {
    std::vector<MasterThemeLocation> locations;
    const auto entries = masterEntries(document);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto [fonts, colors] = schemesOf(entries[i]);
        locations.push_back(
            {static_cast<std::int64_t>(i + 1), entries[i].themePath, std::move(fonts), std::move(colors)});
    }
    return locations;
}

}  // namespace PPTXAdapter
