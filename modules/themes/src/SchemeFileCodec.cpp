/*
 * Turns font and color schemes into standalone DrawingML files and back. Writing first checks the
 * texts, then builds the element as a string, and finally puts the XML declaration in front.
 * Reading streams parser events through StandaloneSchemeDelegate into a collector, whose result is
 * judged only after the whole file has parsed. Errors raised here are PresentationThemeError
 * values: validationFailed when writing, malformedXML for broken XML, and invalidTheme for
 * well-formed XML with the wrong root or unusable colors.
 */
#include <Themes/SchemeFileCodec.hpp>

#include <Platform/Text.hpp>
#include <Platform/XML.hpp>
#include <Platform/XMLEscaping.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <Themes/ClrSchemeCollector.hpp>
#include <Themes/FontSchemeCollector.hpp>

#include <algorithm>
#include <optional>

namespace Themes::SchemeFileCodec {

namespace {

using PresentationModel::PresentationThemeError;

constexpr std::string_view declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

/// Refuses a text no XML file can carry, naming the field it came from.
void requireXMLText(std::string_view text, std::string_view field) {
    // Escaping cannot replace this check: XML 1.0 forbids a character such as U+0000 even as a
    // numeric reference.
    if (Platform::firstNonXMLChar(text)) {
        throw PresentationThemeError::validationFailed(std::string(field) +
                                                       " holds a character that XML does not allow");
    }
}

/// Attribute value text, with '>' escaped as well as what a value in double quotes needs.
std::string escaped(std::string_view text) {
    return Platform::escapedXML(
        text, {Platform::XMLEscapeContext::attributeInDoubleQuotes, Platform::XMLEscapeExtent::withQuotesAndReturns});
}

std::string faceText(const std::optional<FontName>& face) {
    // An absent face is written as typeface="", which FontSchemeCollector reads back as absent, so
    // the distinction survives a round trip.
    return face ? face->rawValue : std::string();
}

void checkFontSet(const ThemeFontSet& set, std::string_view role) {
    // The prefix completes the error text, for example "the major Latin typeface holds a character
    // that XML does not allow".
    const std::string prefix = "the " + std::string(role) + " ";
    requireXMLText(faceText(set.latin), prefix + "Latin typeface");
    requireXMLText(faceText(set.eastAsian), prefix + "East Asian typeface");
    requireXMLText(faceText(set.complexScript), prefix + "complex script typeface");
    for (const auto& [tag, face] : set.supplemental) {
        requireXMLText(tag.rawValue, prefix + "script tag");
        requireXMLText(face.rawValue, prefix + "typeface for a script");
    }
}

void appendFontSet(std::string& out, std::string_view element, const ThemeFontSet& set) {
    out += "  <a:" + std::string(element) + ">\n";
    // The latin, ea and cs elements are written even when their faces are absent, because
    // DrawingML requires all three, in this order, before any font element.
    out += "    <a:latin typeface=\"" + escaped(faceText(set.latin)) + "\"/>\n";
    out += "    <a:ea typeface=\"" + escaped(faceText(set.eastAsian)) + "\"/>\n";
    out += "    <a:cs typeface=\"" + escaped(faceText(set.complexScript)) + "\"/>\n";
    // Script tags in code-point order, which is the byte order of UTF-8.
    std::vector<std::pair<const ScriptTag*, const FontName*>> entries;
    // The loop must bind by reference: the stored addresses then point into the map of the set,
    // which outlives this call. With a copied pair they would dangle after each round.
    for (const auto& [tag, face] : set.supplemental) entries.emplace_back(&tag, &face);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first->rawValue < b.first->rawValue; });
    for (const auto& [tag, face] : entries) {
        out += "    <a:font script=\"" + escaped(tag->rawValue) + "\" typeface=\"" + escaped(face->rawValue) + "\"/>\n";
    }
    out += "  </a:" + std::string(element) + ">\n";
}

std::string colorElement(const ThemeColor& color) {
    if (const auto* rgb = color.rgbValue()) return "<a:srgbClr val=\"" + rgb->hexString() + "\"/>";
    // A color without an RGB value is taken to be a system color, so this dereference relies on
    // ThemeColor holding one of the two.
    const auto& system = *color.systemValue();
    std::string text = "<a:sysClr val=\"" + escaped(system.name.rawValue) + "\"";
    // Without a fallback the attribute is left out entirely, and reading the file gives no
    // fallback again.
    if (system.fallback) text += " lastClr=\"" + system.fallback->hexString() + "\"";
    return text + "/>";
}

std::vector<std::uint8_t> bytes(std::string_view element) {
    // The declaration is added here and not in the element functions because XML allows it only at
    // the very start of a document. An element string can therefore also be placed inside a larger
    // one.
    const std::string text = std::string(declaration) + std::string(element);
    return {text.begin(), text.end()};
}

/// Feeds the events of a standalone file's root element to one collector.
template <class Collector>
class StandaloneSchemeDelegate : public Platform::XMLHandler {
public:
    explicit StandaloneSchemeDelegate(std::string_view expectedRoot) : expectedRoot_(expectedRoot) {}

    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        const std::string_view local = Platform::localName(name);
        ++depth_;
        if (depth_ == 1) {
            // With another root the collector is never created, so all later events are ignored
            // and the parse function reports the missing root. Only the local name counts,
            // whatever the prefix.
            if (local != expectedRoot_) return;
            const std::string* schemeName = Platform::findAttribute(attributes, "name");
            collector_.emplace(schemeName ? *schemeName : std::string());
        } else if (collector_) {
            // Collectors count from the scheme element as 0. In a color file the root has depth_
            // 1, dk1 has 2 and is passed on as 1, and the srgbClr inside it has 3 and is passed on
            // as 2.
            collector_->enter(local, attributes, depth_ - 1);
        }
    }

    void endElement(const std::string&) override {
        // Runs before the decrement so that leave gets the same depth as the matching enter. The
        // other way round, closing dk1 would pass 0 and the collector would not close its slot.
        if (depth_ > 1 && collector_) collector_->leave(depth_ - 1);
        --depth_;
    }

    std::optional<Collector>& collector() { return collector_; }

private:
    std::string_view expectedRoot_;
    // Also records whether the expected root was seen: it is empty until then.
    std::optional<Collector> collector_;
    int depth_ = 0;
};

/// Runs the parser; a parse failure wins over anything collected before it.
template <class Collector>
std::optional<Collector> collect(std::span<const std::uint8_t> data, std::string_view root, std::string_view fileName) {
    StandaloneSchemeDelegate<Collector> delegate(root);
    try {
        Platform::parseXML(data, delegate);
    } catch (const Platform::XMLParseError& error) {
        const std::string detail = error.what();
        throw PresentationThemeError::malformedXML(std::string(fileName),
                                                   detail.empty() ? "unknown parser error" : detail);
    }
    return std::move(delegate.collector());
}

}  // namespace

std::string fontSchemeElement(std::string_view name, const ThemeFontSet& major, const ThemeFontSet& minor) {
    // All texts are checked before any output is built, so a refused scheme yields no partial
    // element. The first bad text in the order name, major, minor is the one reported.
    requireXMLText(name, "the scheme name");
    checkFontSet(major, "major");
    checkFontSet(minor, "minor");
    std::string out =
        "<a:fontScheme xmlns:a=\"" + std::string(drawingMLNamespace) + "\" name=\"" + escaped(name) + "\">\n";
    appendFontSet(out, "majorFont", major);
    appendFontSet(out, "minorFont", minor);
    out += "</a:fontScheme>\n";
    return out;
}

std::string colorSchemeElement(const ThemeColorScheme& scheme) {
    requireXMLText(scheme.name(), "the scheme name");
    for (const auto& [element, slot] : ClrSchemeCollector::canonicalOrder()) {
        // RGB colors need no check because hexString produces nothing but hexadecimal digits. The
        // lookup finds every slot, as a ThemeColorScheme always holds all twelve.
        if (const auto* system = scheme[slot].systemValue()) {
            requireXMLText(system->name.rawValue, "the system color of " + std::string(toString(slot)));
        }
    }
    std::string out =
        "<a:clrScheme xmlns:a=\"" + std::string(drawingMLNamespace) + "\" name=\"" + escaped(scheme.name()) + "\">\n";
    // Following the canonical order makes the output independent of how the color map is sorted.
    for (const auto& [element, slot] : ClrSchemeCollector::canonicalOrder()) {
        const std::string tag(element);
        out += "  <a:" + tag + ">" + colorElement(scheme[slot]) + "</a:" + tag + ">\n";
    }
    out += "</a:clrScheme>\n";
    return out;
}

std::vector<std::uint8_t> serializeFontScheme(std::string_view name, const ThemeFontSet& major,
                                              const ThemeFontSet& minor) {
    return bytes(fontSchemeElement(name, major, minor));
}

std::vector<std::uint8_t> serializeColorScheme(const ThemeColorScheme& scheme) {
    return bytes(colorSchemeElement(scheme));
}

ParsedFontScheme parseFontScheme(std::span<const std::uint8_t> data, std::string_view fileName) {
    auto collector = collect<FontSchemeCollector>(data, "fontScheme", fileName);
    // Only the root is required. A file without a name or without faces still parses, giving an
    // empty name or empty font sets.
    if (!collector) throw PresentationThemeError::invalidTheme(std::string(fileName), "fontScheme root not found");
    return {std::move(collector->name), std::move(collector->major), std::move(collector->minor)};
}

ParsedColorScheme parseColorScheme(std::span<const std::uint8_t> data, std::string_view fileName) {
    auto collector = collect<ClrSchemeCollector>(data, "clrScheme", fileName);
    if (!collector) throw PresentationThemeError::invalidTheme(std::string(fileName), "clrScheme root not found");
    // Comes before the check for missing slots because an invalid color usually leaves its slot
    // empty too. For a dk2 holding srgbClr val="12" the message is then about the invalid value in
    // dark2, not merely a missing slot.
    if (collector->failure) throw PresentationThemeError::invalidTheme(std::string(fileName), *collector->failure);
    if (const auto missing = collector->missingSlots(); !missing.empty()) {
        std::string list;
        for (ThemeColorSlot slot : missing) {
            if (!list.empty()) list += ", ";
            // Lists the slot names and not the element names: without dk2 and hlink the text ends
            // in "dark2, hyperlink".
            list += toString(slot);
        }
        throw PresentationThemeError::invalidTheme(std::string(fileName), "missing color slot(s): " + list);
    }
    return {std::move(collector->name), std::move(collector->colors)};
}

}  // namespace Themes::SchemeFileCodec
