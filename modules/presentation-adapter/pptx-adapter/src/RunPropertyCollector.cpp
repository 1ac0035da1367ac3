#include <PPTXAdapter/RunPropertyCollector.hpp>

#include "XMLParsing.hpp"

#include <charconv>
#include <cstring>

namespace PPTXAdapter {

using PresentationModel::ColorOccurrence;
using PresentationModel::ColorReference;
using PresentationModel::FontOccurrence;
using PresentationModel::LanguageOccurrence;
using PresentationModel::LanguageProperty;
using PresentationModel::ObjectContext;
using PresentationModel::PresentationLocation;
using PresentationModel::PresentationObjectKind;
using PresentationModel::RunPropertySite;
using PresentationModel::TextRole;
using Themes::FontScript;
using Themes::ThemeFontRole;

namespace {

// The elements the collector tells apart, by local name; every other element is `other`.
enum class Element : std::uint8_t {
    other,
    alternateContent,
    choice,
    fallback,
    objectDefaults,
    cSld,
    shape,  // sp, pic, cxnSp, graphicFrame, grpSp
    cNvPr,
    cNvSpPr,
    ph,
    tbl,
    titleStyle,
    bodyStyle,
    otherStyle,
    textBody,  // txBody, rich, txPr
    p,
    run,  // r, fld, br
    t,
    rPr,
    defRPr,
    endParaRPr,
    latin,
    ea,
    cs,
    sym,
    solidFill,
    srgbClr,
    schemeClr,
    nvPr,
    pt,
    pPr,
};

// For a name of the literal's length (classify switches on the length first).
template <std::size_t N>
bool is(std::string_view name, const char (&literal)[N]) {
    return std::memcmp(name.data(), literal, N - 1) == 0;
}

// One look at the name per element: by its length first, then at most a few comparisons.
Element classify(std::string_view name) {
    switch (name.size()) {
        case 1:
            return name[0] == 'p'   ? Element::p
                   : name[0] == 'r' ? Element::run
                   : name[0] == 't' ? Element::t
                                    : Element::other;
        case 2:
            if (is(name, "sp")) return Element::shape;
            if (is(name, "ph")) return Element::ph;
            if (is(name, "br")) return Element::run;
            if (is(name, "ea")) return Element::ea;
            if (is(name, "cs")) return Element::cs;
            if (is(name, "pt")) return Element::pt;
            return Element::other;
        case 3:
            if (is(name, "rPr")) return Element::rPr;
            if (is(name, "pPr")) return Element::pPr;
            if (is(name, "pic")) return Element::shape;
            if (is(name, "tbl")) return Element::tbl;
            if (is(name, "fld")) return Element::run;
            if (is(name, "sym")) return Element::sym;
            return Element::other;
        case 4:
            if (is(name, "nvPr")) return Element::nvPr;
            if (is(name, "cSld")) return Element::cSld;
            if (is(name, "rich") || is(name, "txPr")) return Element::textBody;
            return Element::other;
        case 5:
            if (is(name, "latin")) return Element::latin;
            if (is(name, "cNvPr")) return Element::cNvPr;
            if (is(name, "cxnSp") || is(name, "grpSp")) return Element::shape;
            return Element::other;
        case 6:
            if (is(name, "defRPr")) return Element::defRPr;
            if (is(name, "txBody")) return Element::textBody;
            if (is(name, "Choice")) return Element::choice;
            return Element::other;
        case 7:
            if (is(name, "srgbClr")) return Element::srgbClr;
            if (is(name, "cNvSpPr")) return Element::cNvSpPr;
            return Element::other;
        case 8:
            return is(name, "Fallback") ? Element::fallback : Element::other;
        case 9:
            if (is(name, "solidFill")) return Element::solidFill;
            if (is(name, "schemeClr")) return Element::schemeClr;
            if (is(name, "bodyStyle")) return Element::bodyStyle;
            return Element::other;
        case 10:
            if (is(name, "endParaRPr")) return Element::endParaRPr;
            if (is(name, "titleStyle")) return Element::titleStyle;
            if (is(name, "otherStyle")) return Element::otherStyle;
            return Element::other;
        case 12:
            return is(name, "graphicFrame") ? Element::shape : Element::other;
        case 14:
            return is(name, "objectDefaults") ? Element::objectDefaults : Element::other;
        case 16:
            return is(name, "AlternateContent") ? Element::alternateContent : Element::other;
        default:
            return Element::other;
    }
}

using Attributes = Platform::XMLAttributeList;

std::optional<std::string_view> nonEmptyAttribute(const Attributes& attributes, std::string_view name) {
    const auto value = attributes.find(name);
    return value && !value->empty() ? value : std::nullopt;
}

// A decimal integer with one optional sign; anything else (overflow included) is none.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    // from_chars takes a "-" but not a "+"; dropping the "+" must not let "+-5" through.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "lvl3pPr" gives 3; any other name gives none.
std::optional<std::int64_t> listLevel(std::string_view parent) {
    if (!parent.starts_with("lvl") || !parent.ends_with("pPr") || parent.size() <= 6) return std::nullopt;
    return decimalInteger(parent.substr(3, parent.size() - 6));
}

TextRole placeholderRole(std::optional<std::string_view> type) {
    if (!type) return TextRole::other;
    if (*type == "title" || *type == "ctrTitle") return TextRole::title;
    if (*type == "subTitle") return TextRole::subtitle;
    if (*type == "body") return TextRole::body;
    return TextRole::other;
}

std::optional<FontScript> fontSlot(Element element) {
    switch (element) {
        case Element::latin:
            return FontScript::latin;
        case Element::ea:
            return FontScript::eastAsian;
        case Element::cs:
            return FontScript::complexScript;
        case Element::sym:
            return FontScript::symbol;
        default:
            return std::nullopt;
    }
}

Themes::FontReference fontReference(std::string_view typeface) {
    static const std::pair<std::string_view, Themes::FontReference::Theme> tokens[] = {
        {"+mj-lt", {ThemeFontRole::major, FontScript::latin}},
        {"+mj-ea", {ThemeFontRole::major, FontScript::eastAsian}},
        {"+mj-cs", {ThemeFontRole::major, FontScript::complexScript}},
        {"+mn-lt", {ThemeFontRole::minor, FontScript::latin}},
        {"+mn-ea", {ThemeFontRole::minor, FontScript::eastAsian}},
        {"+mn-cs", {ThemeFontRole::minor, FontScript::complexScript}},
    };
    for (const auto& [token, theme] : tokens) {
        if (typeface == token) return {theme};
    }
    return Themes::FontReference::named(Themes::FontName(std::string(typeface)));
}

// The run's preview. Plain ASCII text without carriage returns is one character per byte, which
// spares the grapheme segmentation for the common case.
std::optional<PresentationModel::CanonicalText> previewText(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r') return PresentationModel::makePreviewText(text);
    }
    if (text.empty()) return std::nullopt;
    return PresentationModel::CanonicalText(text.substr(0, PresentationModel::previewTextLength));
}

struct ShapeContext {
    PresentationObjectKind kind = PresentationObjectKind::shape;
    std::optional<std::string> name;
    std::optional<std::int64_t> identifier;
};

// The open run-properties element. Its record joins the part's sites with its first occurrence;
// the part's name and the innermost shape cannot change while a site is open, so the record
// takes them then.
struct Site {
    CompactPartInventory::Site record;
    std::size_t depth = 0;
    std::optional<std::uint32_t> recorded;  // the record's number among the part's sites
    std::uint8_t seenSlots = 0;             // bit per FontScript
    bool seenColor = false;
};

struct BranchState {
    std::size_t depth = 0;
    bool taken = false;
};

class Collector : public Platform::XMLEventHandler {
public:
    // Records into `workspace`, which it empties first.
    Collector(const PartJob& job, CompactPartInventory& workspace) : inventory_(&workspace), job_(&job) {
        inventory_->clear();
    }

    void startElement(std::string_view name, const Attributes& attributes) override {
        const std::string_view local = Platform::localName(name);
        const Element element = classify(local);
        push(local, element);
        const std::size_t depth = depth_;
        const Parent parent = depth >= 2 ? stack_[depth - 2] : Parent{};
        if (skippedBranchDepth_) return;
        if (element == Element::alternateContent) {
            alternateContent_.push_back({depth, false});
            return;
        }
        if (isBranch(element, depth)) {
            BranchState& branch = alternateContent_.back();
            if (branch.taken) skippedBranchDepth_ = depth;
            branch.taken = true;
            return;
        }
        if (site_)
            startInSite(element, parent, attributes, depth);
        else
            startOutside(element, parent, attributes, depth);
    }

    // The end tag names the element its start did, so the name is not looked at again.
    void endElement(std::string_view) override {
        const std::size_t depth = depth_;
        const Element element = depth > 0 ? stack_[depth - 1].element : Element::other;
        if (skippedBranchDepth_) {
            if (*skippedBranchDepth_ == depth) skippedBranchDepth_.reset();
        } else if (element == Element::alternateContent && !alternateContent_.empty() &&
                   alternateContent_.back().depth == depth) {
            alternateContent_.pop_back();
        } else if (!isBranch(element, depth)) {
            closeElement(element, depth);
        }
        if (depth_ > 0) --depth_;
    }

    void characters(std::string_view text) override {
        if (collectingText_) runText_.append(text);
    }

private:
    // What the collector keeps of an open element: what it is, and the list level its name
    // gives ("lvl3pPr" gives 3), read once at its start.
    struct Open {
        Element element = Element::other;
        std::optional<std::int64_t> listLevel;
    };
    using Parent = Open;

    void push(std::string_view local, Element element) {
        const Open open{element, local.starts_with("lvl") ? listLevel(local) : std::nullopt};
        if (depth_ == stack_.size())
            stack_.push_back(open);
        else
            stack_[depth_] = open;
        ++depth_;
    }

    bool isBranch(Element element, std::size_t depth) const {
        return (element == Element::choice || element == Element::fallback) && !alternateContent_.empty() &&
               depth == alternateContent_.back().depth + 1;
    }

    bool scopeAllows() const { return job_->scope == PartScope::whole || objectDefaultsDepth_.has_value(); }

    void startOutside(Element element, Parent parent, const Attributes& attributes, std::size_t depth) {
        switch (element) {
            case Element::objectDefaults:
                if (!objectDefaultsDepth_) objectDefaultsDepth_ = depth;
                break;
            case Element::cSld:
                if (const auto value = nonEmptyAttribute(attributes, "name")) {
                    partName_ = static_cast<std::int32_t>(inventory_->partNames.size());
                    inventory_->partNames.emplace_back(*value);
                }
                break;
            case Element::shape:
                shapes_.push_back({});
                placeholderRoles_.emplace_back();
                break;
            case Element::cNvPr:
                nameShape(attributes);
                break;
            case Element::cNvSpPr: {
                const auto txBox = attributes.find("txBox");
                if (!shapes_.empty() && shapes_.back().kind == PresentationObjectKind::shape && txBox && *txBox == "1")
                    shapes_.back().kind = PresentationObjectKind::textBox;
                break;
            }
            case Element::ph:
                if (parent.element == Element::nvPr && !shapes_.empty()) {
                    shapes_.back().kind = PresentationObjectKind::placeholder;
                    placeholderRoles_.back() = placeholderRole(attributes.find("type"));
                }
                break;
            case Element::tbl:
                if (!shapes_.empty()) shapes_.back().kind = PresentationObjectKind::table;
                break;
            case Element::titleStyle:
                txStyleRole_ = TextRole::title;
                break;
            case Element::bodyStyle:
                txStyleRole_ = TextRole::body;
                break;
            case Element::otherStyle:
                txStyleRole_ = TextRole::other;
                break;
            case Element::textBody:
                openTextBody(depth);
                break;
            case Element::p:
                if (txBodyDepth_ && depth == *txBodyDepth_ + 1) {
                    paragraphDepth_ = depth;
                    ++paragraphIndex_;
                    runIndex_ = 0;
                }
                break;
            case Element::run:
                if (paragraphDepth_ && depth == *paragraphDepth_ + 1) {
                    runElementDepth_ = depth;
                    ++runIndex_;
                    runText_.clear();
                }
                break;
            case Element::t:
                if (parent.element == Element::pt)
                    openTextBody(depth);
                else if (runElementDepth_ && depth == *runElementDepth_ + 1)
                    collectingText_ = true;
                break;
            case Element::rPr:
                if (scopeAllows() && parent.element == Element::run)
                    openSite(RunPropertySite::run, parent, attributes, depth);
                break;
            case Element::defRPr:
                if (scopeAllows()) openSite(RunPropertySite::defaultRun, parent, attributes, depth);
                break;
            case Element::endParaRPr:
                if (scopeAllows() && parent.element == Element::p)
                    openSite(RunPropertySite::endParagraph, parent, attributes, depth);
                break;
            default:
                break;
        }
    }

    // Names only the innermost shape that is still unnamed and unnumbered.
    void nameShape(const Attributes& attributes) {
        if (shapes_.empty() || shapes_.back().name || shapes_.back().identifier) return;
        ShapeContext& shape = shapes_.back();
        if (const auto value = nonEmptyAttribute(attributes, "name")) shape.name = std::string(*value);
        if (const auto id = attributes.find("id")) shape.identifier = decimalInteger(*id);
    }

    void openTextBody(std::size_t depth) {
        txBodyDepth_ = depth;
        paragraphIndex_ = 0;
    }

    void openSite(RunPropertySite kind, Parent parent, const Attributes& attributes, std::size_t depth) {
        Site site;
        site.record.kind = kind;
        site.depth = depth;
        const bool paragraphApplies = kind != RunPropertySite::defaultRun || parent.element == Element::pPr;
        if (paragraphDepth_ && paragraphApplies) site.record.paragraphIndex = paragraphIndex_;
        if (kind == RunPropertySite::run) site.record.runIndex = runIndex_;
        site.record.listLevel = parent.listLevel;
        site.record.textRole =
            !placeholderRoles_.empty() && placeholderRoles_.back() ? placeholderRoles_.back() : txStyleRole_;
        site_ = std::move(site);
        recordLanguage(attributes, "lang", LanguageProperty::language);
        recordLanguage(attributes, "altLang", LanguageProperty::alternativeLanguage);
    }

    void recordLanguage(const Attributes& attributes, std::string_view name, LanguageProperty property) {
        const auto tag = nonEmptyAttribute(attributes, name);
        if (!tag) return;
        listFor(pendingLanguages_, inventory_->languages)
            .push_back({recordedSite(), property, Themes::LanguageTag(std::string(*tag))});
    }

    void startInSite(Element element, Parent parent, const Attributes& attributes, std::size_t depth) {
        const bool directChild = depth == site_->depth + 1;
        if (const auto slot = fontSlot(element); slot && directChild) {
            recordFont(*slot, attributes);
        } else if (element == Element::solidFill && directChild) {
            directFillDepth_ = depth;
        } else if ((element == Element::srgbClr || element == Element::schemeClr) &&
                   parent.element == Element::solidFill && directFillDepth_ && depth == *directFillDepth_ + 1 &&
                   !site_->seenColor) {
            recordColor(element, attributes);
        }
    }

    void recordFont(FontScript slot, const Attributes& attributes) {
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(slot));
        if (site_->seenSlots & bit) return;
        site_->seenSlots |= bit;
        const auto typeface = nonEmptyAttribute(attributes, "typeface");
        if (!typeface) return;
        listFor(pendingFonts_, inventory_->fonts).push_back({recordedSite(), slot, fontReference(*typeface)});
    }

    void recordColor(Element element, const Attributes& attributes) {
        const auto value = nonEmptyAttribute(attributes, "val");
        if (!value) return;
        ColorReference color;
        if (element == Element::srgbClr) {
            const auto rgb = Themes::SRGBColor::fromHex(*value);
            if (!rgb) return;
            color = ColorReference::rgb(*rgb);
        } else {
            color = ColorReference::scheme(PresentationModel::SchemeColorName(std::string(*value)));
        }
        site_->seenColor = true;
        listFor(pendingColors_, inventory_->colors).push_back({recordedSite(), std::move(color)});
    }

    // Run occurrences wait for their run's text; the others are final at once.
    template <class Occurrence>
    std::pmr::vector<Occurrence>& listFor(std::pmr::vector<Occurrence>& pending,
                                          std::pmr::vector<Occurrence>& final) const {
        return site_->record.kind == RunPropertySite::run ? pending : final;
    }

    // The open site's number among the part's sites, recorded with its first occurrence.
    std::uint32_t recordedSite() {
        if (!site_->recorded) {
            site_->record.partName = partName_;
            site_->record.object = currentObject();
            site_->recorded = static_cast<std::uint32_t>(inventory_->sites.size());
            inventory_->sites.push_back(site_->record);
        }
        return *site_->recorded;
    }

    // The innermost shape's number among the part's objects; the sites of one shape share it.
    std::int32_t currentObject() {
        if (shapes_.empty()) return CompactPartInventory::none;
        const ShapeContext& shape = shapes_.back();
        if (!inventory_->objects.empty() && isLastObject(shape))
            return static_cast<std::int32_t>(inventory_->objects.size() - 1);
        inventory_->objects.push_back(ObjectContext{shape.kind, shape.name, shape.identifier});
        return static_cast<std::int32_t>(inventory_->objects.size() - 1);
    }

    // Compared byte for byte, as the occurrences would copy them.
    bool isLastObject(const ShapeContext& shape) const {
        const ObjectContext& last = inventory_->objects.back();
        const bool sameName =
            last.name.has_value() == shape.name.has_value() && (!shape.name || last.name->str() == *shape.name);
        return last.kind == shape.kind && last.identifier == shape.identifier && sameName;
    }

    void closeElement(Element element, std::size_t depth) {
        if (site_) {
            if (site_->depth == depth) {
                site_.reset();
                directFillDepth_.reset();
            } else if (directFillDepth_ == depth) {
                directFillDepth_.reset();
            }
        }
        if (site_) return;
        switch (element) {
            case Element::objectDefaults:
                if (objectDefaultsDepth_ == depth) objectDefaultsDepth_.reset();
                break;
            case Element::shape:
                if (!shapes_.empty()) {
                    shapes_.pop_back();
                    placeholderRoles_.pop_back();
                }
                break;
            case Element::titleStyle:
            case Element::bodyStyle:
            case Element::otherStyle:
                txStyleRole_.reset();
                break;
            case Element::textBody:
                if (txBodyDepth_ == depth) txBodyDepth_.reset();
                break;
            case Element::p:
                if (paragraphDepth_ == depth) paragraphDepth_.reset();
                break;
            case Element::run:
                if (runElementDepth_ == depth) endRun();
                break;
            case Element::t:
                if (txBodyDepth_ == depth)
                    txBodyDepth_.reset();
                else
                    collectingText_ = false;
                break;
            default:
                break;
        }
    }

    // The run's occurrences join the part's lists, their sites sharing the run's preview.
    void endRun() {
        if (!pendingFonts_.empty() || !pendingLanguages_.empty() || !pendingColors_.empty()) {
            std::int32_t preview = CompactPartInventory::none;
            if (auto text = previewText(runText_)) {
                preview = static_cast<std::int32_t>(inventory_->previews.size());
                inventory_->previews.push_back(std::move(*text));
            }
            flush(pendingFonts_, inventory_->fonts, preview);
            flush(pendingLanguages_, inventory_->languages, preview);
            flush(pendingColors_, inventory_->colors, preview);
        }
        runText_.clear();
        runElementDepth_.reset();
    }

    template <class Occurrence>
    void flush(std::pmr::vector<Occurrence>& pending, std::pmr::vector<Occurrence>& final, std::int32_t preview) {
        for (auto& occurrence : pending) {
            inventory_->sites[occurrence.site].preview = preview;
            final.push_back(std::move(occurrence));
        }
        pending.clear();
    }

    CompactPartInventory* inventory_;  // pointers, so that a collector can be put back to its start
    const PartJob* job_;
    std::vector<Open> stack_;  // the open elements, the first depth_ in use
    std::size_t depth_ = 0;
    std::optional<std::size_t> objectDefaultsDepth_;
    std::int32_t partName_ = CompactPartInventory::none;  // the latest among the part's names
    std::vector<ShapeContext> shapes_;
    std::vector<std::optional<TextRole>> placeholderRoles_;
    std::optional<TextRole> txStyleRole_;
    std::vector<BranchState> alternateContent_;
    std::optional<std::size_t> skippedBranchDepth_;
    std::optional<std::size_t> txBodyDepth_;
    std::optional<std::size_t> paragraphDepth_;
    std::int64_t paragraphIndex_ = 0;
    std::int64_t runIndex_ = 0;
    std::optional<std::size_t> runElementDepth_;
    std::string runText_;
    bool collectingText_ = false;
    // On the heap: they are emptied at every run's end and reused.
    std::pmr::vector<CompactPartInventory::Font> pendingFonts_;
    std::pmr::vector<CompactPartInventory::Language> pendingLanguages_;
    std::pmr::vector<CompactPartInventory::Color> pendingColors_;
    std::optional<Site> site_;
    std::optional<std::size_t> directFillDepth_;
};

}  // namespace

CompactPartInventory RunPropertyCollector::collectCompact(std::span<const std::uint8_t> xml, const PartJob& job,
                                                          std::pmr::memory_resource* memory) {
    // The lists grow while the part is read, in storage each thread keeps from part to part;
    // what is returned takes exactly the room it needs from `memory`.
    thread_local CompactPartInventory workspace;
    Collector collector(job, workspace);
    parseOrThrow(xml, collector, job.path, [&]() -> Platform::XMLEventHandler& {
        collector = Collector(job, workspace);
        return collector;
    });
    CompactPartInventory collected = workspace.movedTo(memory);
    // The storage of an unusually large part is not kept for the next.
    constexpr std::size_t keptWorkspaceBytes = std::size_t{1} << 20;
    if (workspace.capacityBytes() > keptWorkspaceBytes) workspace = CompactPartInventory();
    return collected;
}

PartInventory RunPropertyCollector::collect(std::span<const std::uint8_t> xml, const PartJob& job) {
    return collectCompact(xml, job, std::pmr::get_default_resource()).expanded(job);
}

}  // namespace PPTXAdapter
