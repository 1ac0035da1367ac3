#include <SlidePPTX/PPTXReader.hpp>

#include <array>
#include <utility>

#include <Platform/Memory.hpp>
#include <Platform/Tasks.hpp>
#include <Platform/Text.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideError.hpp>

#include "AttributeValues.hpp"
#include "PresentationSteps.hpp"
#include "ReaderWarnings.hpp"
#include "TextPropertyReading.hpp"
#include "ThemeReading.hpp"
#include "UnreadChildren.hpp"
#include "UnsignedDecimal.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Slide ids below 256 are reserved, and the high half of the range belongs to
// masters and layouts.
bool isSlideID(std::string_view text) {
    const std::optional<std::uint32_t> value = unsignedDecimal32(text);
    return value.has_value() && *value >= 256 && *value <= 2147483647;
}

// A package part the engine keeps without reading: the warning it gets.
struct KeptPart {
    SlideWarning::Code code;
    std::string_view element;
    std::string_view message;
    std::optional<std::string_view> feature;
};

constexpr KeptPart signaturePart{SlideWarning::Code::unsupportedPart, "signature",
                                 "署名は検証しません。編集保存は拒否します", "SEC-006"};
constexpr KeptPart macroPart{SlideWarning::Code::macrosPreserved, "VBA", "マクロを原本のまま保持します。実行しません",
                             "SEC-005"};
constexpr KeptPart uninterpretedPart{SlideWarning::Code::unsupportedPart, "part", "未解釈パーツを保持します",
                                     std::nullopt};
// Words in a content type that mark a part the reader keeps without interpreting it.
constexpr std::array<std::string_view, 5> uninterpretedTypes = {"chart", "diagram", "oleobject", "video", "audio"};

bool isUninterpretedType(const std::optional<CanonicalText>& contentType) {
    if (!contentType) return false;
    const std::string folded = Platform::caseFold(contentType->str());
    for (const std::string_view word : uninterpretedTypes) {
        if (folded.find(word) != std::string::npos) return true;
    }
    return false;
}

void report(const PPTXReader& reader, const KeptPart& kept, const CanonicalText& part) {
    warn(reader, kept.code, part, kept.element, kept.message,
         kept.feature ? std::optional<FeatureID>(FeatureID(std::string(*kept.feature))) : std::nullopt);
}

std::optional<CanonicalText> coreText(const MarkupNode& root, std::string_view name, std::string_view ns) {
    const Node node = root.child(name, ns);
    return node ? std::optional<CanonicalText>(node->text()) : std::nullopt;
}

}  // namespace

ListedSlide readListedSlide(const PPTXReader& reader, const std::string& id, std::string_view path) {
    ListedSlide listed{reader.readSlide(id, path), std::nullopt};
    const Relationships rels = reader.relationships(path);
    if (const Relationship* notes = firstOfType(rels, "notesSlide"); notes && notes->path) {
        listed.notesPath = *notes->path;
    }
    return listed;
}

PresentationRest readPresentationRest(const PPTXReader& reader, const PPTXReader::Header& head) {
    const std::string& mainPart = reader.package.mainPart();
    reportUnreadChildren(reader, *head.root,
                         {"sldIdLst", "sldSz", "notesSz", "sldMasterIdLst", "notesMasterIdLst", "defaultTextStyle"},
                         mainPart);
    PresentationRest rest;
    rest.parts = reader.package.parts();
    for (const PackagePart& part : rest.parts) {
        Platform::checkCancellation();
        if (part.path.str().starts_with("_xmlsignatures/")) report(reader, signaturePart, part.path);
        if (part.path.str().ends_with("vbaProject.bin")) report(reader, macroPart, part.path);
        if (isUninterpretedType(part.contentType)) report(reader, uninterpretedPart, part.path);
    }
    rest.themes = readThemes(reader, rest.parts);
    if (const std::optional<std::string> first = head.root->attr("firstSlideNum")) {
        rest.firstSlideNumber = integer(first);
        if (!rest.firstSlideNumber) throw SlideError::corruptedPackage("最初のスライド番号が不正です");
    }
    if (const Node style = head.root->child("defaultTextStyle")) {
        rest.defaultTextStyle = readListStyle(reader, style, mainPart);
    }
    return rest;
}

PPTXReader::Header PPTXReader::header() const {
    const std::string& mainPart = package.mainPart();
    const Node root = tree(mainPart);
    const Node slideSize = root->isP() && root->name() == "presentation" ? root->child("sldSz") : nullptr;
    const std::optional<double> cx = slideSize ? number(slideSize->attr("cx")) : std::nullopt;
    const std::optional<double> cy = slideSize ? number(slideSize->attr("cy")) : std::nullopt;
    if (!cx || !cy || *cx <= 0 || *cy <= 0) {
        throw SlideError::corruptedPackage("不正なpresentationまたはスライド寸法");
    }
    Header result{root, Size{*cx / emuPerPoint, *cy / emuPerPoint}, {}, relationships(mainPart)};

    const Node list = root->child("sldIdLst");
    if (!list) return result;
    std::set<std::string> ids;
    std::set<CanonicalText> paths;
    for (const Node& entry : list->named("sldId")) {
        const std::optional<std::string> id = entry->attr("id");
        const std::optional<std::string> relationshipID = entry->rel("id");
        const auto found = relationshipID ? result.relationships.find(*relationshipID) : result.relationships.end();
        if (!id || !isSlideID(*id) || !ids.insert(*id).second || found == result.relationships.end() ||
            found->second.type != CanonicalText("slide") || !found->second.path ||
            !paths.insert(*found->second.path).second) {
            throw SlideError::corruptedPackage("スライドID・参照が不正または重複しています");
        }
        result.slides.emplace_back(*id, found->second.path->str());
    }
    return result;
}

Metadata PPTXReader::metadata() const {
    const std::optional<CanonicalText> path = firstPath(relationships(""), "core-properties");
    if (!path) return Metadata{};
    const Node root = tree(*path);
    if (root->name() != "coreProperties" || root->namespaceURI() != NS::core) {
        throw SlideError::corruptedPackage("不正なcore metadata");
    }
    return Metadata{coreText(*root, "title", NS::dc), coreText(*root, "subject", NS::dc),
                    coreText(*root, "creator", NS::dc), coreText(*root, "description", NS::dc),
                    coreText(*root, "keywords", NS::core)};
}

ReadResult PPTXReader::read(std::optional<std::size_t> onlySlide) const {
    return read(header(), onlySlide);
}

ReadResult PPTXReader::read(const Header& head, std::optional<std::size_t> onlySlide) const {
    Metadata properties = metadata();

    // A slide is large: regrowing the list would move each many times, and a deck of hundreds
    // would take a page fault every other slide.
    std::vector<Slide> slides;
    Platform::reserveMappedNow(slides, head.slides.size());
    std::map<CanonicalText, CanonicalText> slidePaths;
    std::map<CanonicalText, CanonicalText> notesPaths;
    for (const auto& [id, path] : head.slides) {
        Platform::checkCancellation();
        if (onlySlide && slides.size() != *onlySlide) {
            // A slide left unread keeps its identifier, so positions and slide
            // numbers still count it; its part is not even parsed. It is made in
            // place: a slide is large, and a deck may hold hundreds.
            slides.emplace_back().id = CanonicalText(id);
            slidePaths.emplace(id, path);
            continue;
        }
        ListedSlide listed = readListedSlide(*this, id, path);
        if (listed.notesPath) notesPaths.emplace(id, *listed.notesPath);
        slidePaths.emplace(id, path);
        slides.push_back(std::move(listed.slide));
    }
    PresentationRest rest = readPresentationRest(*this, head);

    // The presentation's own slides, apart from those kept as read for saving back.
    std::vector<Slide> presented;
    Platform::reserveMappedNow(presented, slides.size());
    presented.assign(slides.begin(), slides.end());
    Presentation presentation(head.size, std::move(presented), properties);
    presentation.firstSlideNumber = rest.firstSlideNumber;
    presentation.setDefaultTextStyle(std::move(rest.defaultTextStyle));
    Preservation preservation(data, package.archive(), package.mainPart(), options.limits, head.size, std::move(slides),
                              std::move(properties), presentation.theme, std::move(slidePaths), std::move(notesPaths),
                              !options.includeNotes, presentation.firstSlideNumber, presentation.defaultTextStyle(),
                              rest.themes);
    presentation.preserve(std::move(preservation), package.format(), warnings->result(), std::move(rest.parts),
                          std::move(rest.themes));
    Platform::checkCancellation();
    return ReadResult(std::move(presentation));
}

}  // namespace SlidePPTX
