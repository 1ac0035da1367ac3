#pragma once
// Drives the scheme collectors over a presentation's theme part the way the
// presentation adapter does: the a:clrScheme and a:fontScheme elements under
// a:themeElements, with depths relative to each scheme element.
#include <Platform/XML.hpp>
#include <Themes/ClrSchemeCollector.hpp>
#include <Themes/FontSchemeCollector.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ThemeSamples {

class ThemePartReader : public Platform::XMLHandler {
public:
    std::optional<Themes::ClrSchemeCollector> colors;
    std::optional<Themes::FontSchemeCollector> fonts;

    static ThemePartReader read(std::span<const std::uint8_t> part) {
        ThemePartReader reader;
        Platform::parseXML(part, reader);
        return reader;
    }

    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        const std::string_view local = localName(name);
        const bool underThemeElements = !path_.empty() && path_.back() == "themeElements";
        path_.emplace_back(local);
        const int depth = static_cast<int>(path_.size());
        if (schemeDepth_ == 0 && underThemeElements && (local == "clrScheme" || local == "fontScheme")) {
            const std::string* schemeName = Platform::findAttribute(attributes, "name");
            const std::string text = schemeName ? *schemeName : std::string();
            if (local == "clrScheme")
                colors.emplace(text);
            else
                fonts.emplace(text);
            schemeDepth_ = depth;
            inColors_ = local == "clrScheme";
        } else if (schemeDepth_ != 0) {
            if (inColors_)
                colors->enter(local, attributes, depth - schemeDepth_);
            else
                fonts->enter(local, attributes, depth - schemeDepth_);
        }
    }

    void endElement(const std::string&) override {
        const int depth = static_cast<int>(path_.size());
        if (schemeDepth_ != 0 && depth > schemeDepth_) {
            if (inColors_)
                colors->leave(depth - schemeDepth_);
            else
                fonts->leave(depth - schemeDepth_);
        } else if (depth == schemeDepth_) {
            schemeDepth_ = 0;
        }
        path_.pop_back();
    }

private:
    static std::string_view localName(std::string_view name) {
        const auto colon = name.rfind(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }

    std::vector<std::string> path_;
    int schemeDepth_ = 0;
    bool inColors_ = false;
};

}  // namespace ThemeSamples
