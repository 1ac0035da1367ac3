#include <PPTXAdapter/HiddenSlides.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "RepairSteps.hpp"
#include "SlideList.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>
#include <Platform/Tasks.hpp>
#include <Platform/UTF8.hpp>
#include <Platform/XML.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include <unicode/uchar.h>

namespace PPTXAdapter {

using OOXMLCore::XMLAttributeSite;
using PresentationModel::PresentationThemeError;

namespace {

constexpr std::string_view presentationMLNamespace = "http://schemas.openxmlformats.org/presentationml/2006/main";

struct HiddenSlideSite {
    std::int64_t number = 0;
    std::string path;
    XMLAttributeSite attribute;
};

// Thrown by the tokenizer's walk once it has the root, so the rest of a slide is never read.
struct RootRead {};

// The slide root as the namespace-aware parser reports it.
class SlideVisibilityRoot : public Platform::XMLHandler {
public:
    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        seenRoot = true;
        const auto [uri, local] = Platform::splitNamespacedName(name);
        isSlide = local == "sld" && uri == presentationMLNamespace;
        if (const std::string* value = Platform::findAttribute(attributes, "show")) show = trimmed(*value);
    }

    bool seenRoot = false;
    bool isSlide = false;
    std::optional<std::string> show;

private:
    // Unicode white space and line breaks (no-break and ideographic spaces, NEL, U+2028 too),
    // not only ASCII blanks.
    // A byte sequence that is not UTF-8 is kept, never trimmed.
    static std::string trimmed(std::string_view text) {
        std::optional<std::size_t> start;
        std::size_t end = 0;
        for (std::size_t offset = 0; offset < text.size();) {
            const auto decoded = Platform::UTF8::decodeScalar(text, offset);
            if (!decoded.valid || !u_isUWhiteSpace(static_cast<UChar32>(decoded.scalar))) {
                if (!start) start = offset;
                end = offset + decoded.length;
            }
            offset += decoded.length;
        }
        return start ? std::string(text.substr(*start, end - *start)) : std::string();
    }
};

// The root's start tag sits at the start of a slide, so the parser gets growing prefixes of it
// (1 KB, which holds the root of a slide as Office writes it, then twice as much each time): a
// large slide costs no more than a small one.
// prefixOf(n) gives the first n bytes, fewer only when that is the whole part. A prefix that
// ends before the root tag is complete fails to parse and the next one is tried.
// A slide that fails to parse before its root is reported with the parser's own error, as every
// other read reports it; "invalid slide root" is kept for a root that is not a slide.
template <class PrefixOf>
SlideVisibilityRoot readSlideRoot(PrefixOf prefixOf, const std::string& path) {
    SlideVisibilityRoot root;
    std::string parseFailure;
    for (std::size_t prefix = 1024;; prefix *= 2) {
        const auto piece = prefixOf(prefix);
        const bool whole = piece.size() < prefix;
        try {
            Platform::parseXMLRoot(std::span<const std::uint8_t>(piece), root, {.processNamespaces = true});
            break;
        } catch (const Platform::XMLParseError& error) {
            if (whole) {
                parseFailure = *error.what() != '\0' ? error.what() : "unknown parser error";
                break;
            }
        }
    }
    if (!root.seenRoot && !parseFailure.empty()) throw PresentationThemeError::malformedXML(path, parseFailure);
    if (!root.seenRoot || !root.isSlide) throw PresentationThemeError::malformedXML(path, "invalid slide root");
    return root;
}

bool isHidden(const SlideVisibilityRoot& root) {
    return root.show == "0" || root.show == "false";
}

// The root's "show" attribute as written, found by the byte tokenizer, which stops at the root.
std::optional<XMLAttributeSite> rootShowAttribute(std::span<const std::uint8_t> bytes, const std::string& path) {
    std::optional<XMLAttributeSite> site;
    try {
        OOXMLCore::XMLTokenizer::walk(bytes, path, {"show"}, {}, [&](const OOXMLCore::XMLTokenizer::Event& event) {
            const auto& start = std::get<OOXMLCore::XMLTokenizer::StartTag>(event);
            if (!start.attributes.empty()) {
                const auto& attribute = start.attributes.front();
                site = XMLAttributeSite{std::string(start.name), std::string(attribute.name),
                                        std::string(attribute.value), attribute.valueRange, attribute.quote};
            }
            throw RootRead{};
        });
    } catch (const RootRead&) {
    } catch (const OOXMLCore::OOXMLError& error) {
        throw PresentationThemeError::wrapping(error);
    }
    return site;
}

// The root's "show" attribute of a hidden slide; none when the slide is shown.
std::optional<XMLAttributeSite> hiddenSlideAttribute(const PresentationDocument& document, const std::string& path) {
    // Only a hidden slide is read whole, for the site of its attribute.
    const auto prefixOf = [&](std::size_t length) { return document.readPartPrefix(path, length); };
    if (!isHidden(readSlideRoot(prefixOf, path))) return std::nullopt;
    const auto bytes = document.readPart(path);
    auto attribute = rootShowAttribute(bytes, path);
    if (!attribute) throw PresentationThemeError::malformedXML(path, "slide visibility attribute not found");
    return attribute;
}

// A slide list entry without a relationship or target is an error here: a hidden slide must not
// go unnoticed, and the reveal step must never skip a slide the user asked for. A part that is
// named but missing fails on its read, as "missing part".
// A slide listed again is one part: it is read once, and each of its numbers is reported.
std::vector<HiddenSlideSite> hiddenSlideSites(const PresentationDocument& document) {
    const auto slides = slideList(document);
    // Each slide part is checked once, all of them at the same time on the pool; the outcomes
    // are then met in slide order, so the first failure reported is the one a walk in order
    // meets first. Parts after a slide without a relationship are never reached.
    std::vector<const std::string*> parts;
    std::map<std::string_view, std::size_t> partIndex;
    for (const auto& slide : slides) {
        if (!slide.path) break;
        if (partIndex.try_emplace(*slide.path, parts.size()).second) parts.push_back(&*slide.path);
    }
    std::vector<std::optional<XMLAttributeSite>> attributes(parts.size());  // per part: its show attribute when hidden
    std::vector<std::exception_ptr> failures(parts.size());
    Platform::TaskGroup::forEach(parts.size(), [&](std::size_t part) {
        try {
            attributes[part] = hiddenSlideAttribute(document, *parts[part]);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    });
    std::vector<HiddenSlideSite> sites;
    for (const auto& slide : slides) {
        if (!slide.path) throw PresentationThemeError::invalidPackage("missing slide relationship");
        const std::size_t part = partIndex.at(*slide.path);
        if (failures[part]) std::rethrow_exception(failures[part]);
        if (attributes[part]) sites.push_back({slide.number, *slide.path, *attributes[part]});
    }
    return sites;
}

}  // namespace

bool isHiddenSlide(std::span<const std::uint8_t> slide, const std::string& path) {
    const auto prefixOf = [&](std::size_t length) { return slide.first(std::min(length, slide.size())); };
    return isHidden(readSlideRoot(prefixOf, path));
}

std::vector<std::int64_t> hiddenSlideNumbers(const PresentationDocument& document) {
    std::vector<std::int64_t> numbers;
    for (const auto& site : hiddenSlideSites(document)) numbers.push_back(site.number);
    return numbers;
}

StepPatches<std::int64_t> revealPatches(const PresentationDocument& document,
                                        const PresentationModel::RepairPlan& plan) {
    StepPatches<std::int64_t> result;
    if (plan.slidesToReveal.empty()) return result;
    const auto sites = hiddenSlideSites(document);
    const std::set<std::int64_t> requested(plan.slidesToReveal.begin(), plan.slidesToReveal.end());
    for (const std::int64_t number : requested) {
        if (std::ranges::none_of(sites, [&](const auto& site) { return site.number == number; }))
            throw PresentationThemeError::validationFailed("only currently hidden slides can be revealed");
    }
    std::set<std::string> patched;  // a part listed as two slides takes its one patch once
    for (const auto& site : sites) {
        if (!requested.contains(site.number)) continue;
        if (patched.insert(site.path).second) result.patches[site.path].push_back({site.attribute.valueRange, {'1'}});
        result.effects.push_back(site.number);
    }
    return result;
}

}  // namespace PPTXAdapter
