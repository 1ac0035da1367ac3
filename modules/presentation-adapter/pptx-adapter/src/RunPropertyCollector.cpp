#include <PPTXAdapter/RunPropertyCollector.hpp>

#include "XMLParsing.hpp"

#include <charconv>
#include <initializer_list>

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

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (const std::string_view candidate : names) {
        if (name == candidate) return true;
    }
    return false;
}

bool isShape(std::string_view name) {
    return isOneOf(name, {"sp", "pic", "cxnSp", "graphicFrame", "grpSp"});
}

bool isTextBody(std::string_view name) {
    return isOneOf(name, {"txBody", "rich", "txPr"});
}

bool isRunElement(std::string_view name) {
    return isOneOf(name, {"r", "fld", "br"});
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

std::optional<FontScript> fontSlot(std::string_view name) {
    if (name == "latin") return FontScript::latin;
    if (name == "ea") return FontScript::eastAsian;
    if (name == "cs") return FontScript::complexScript;
    if (name == "sym") return FontScript::symbol;
    return std::nullopt;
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

// The typeface a theme reference stands for under the scheme; none when the slot is empty.
std::optional<Themes::FontName> resolve(const Themes::FontReference& reference, const Themes::ThemeFontScheme* scheme) {
    if (const Themes::FontName* named = reference.namedValue()) return *named;
    if (!scheme) return std::nullopt;
    const auto& theme = *reference.themeValue();
    const Themes::ThemeFontSet& set = theme.role == ThemeFontRole::major ? scheme->major : scheme->minor;
    switch (theme.script) {
        case FontScript::latin:
            return set.latin;
        case FontScript::eastAsian:
            return set.eastAsian;
        case FontScript::complexScript:
            return set.complexScript;
        default:
            return std::nullopt;
    }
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

// The open run-properties element.
struct Site {
    RunPropertySite kind{};
    std::size_t depth = 0;
    PresentationLocation location;
    std::optional<ObjectContext> object;
    std::optional<TextRole> textRole;
    std::uint8_t seenSlots = 0;  // bit per FontScript
    bool seenColor = false;
};

struct BranchState {
    std::size_t depth = 0;
    bool taken = false;
};

class Collector : public Platform::XMLEventHandler {
public:
    explicit Collector(const PartJob& job) : job_(&job) {}

    PartInventory inventory;

    void startElement(std::string_view name, const Attributes& attributes) override {
        const std::string_view local = Platform::localName(name);
        push(local);
        const std::size_t depth = depth_;
        const std::string_view parent = depth >= 2 ? std::string_view(stack_[depth - 2]) : std::string_view();
        if (skippedBranchDepth_) return;
        if (local == "AlternateContent") {
            alternateContent_.push_back({depth, false});
            return;
        }
        if (isBranch(local, depth)) {
            BranchState& branch = alternateContent_.back();
            if (branch.taken) skippedBranchDepth_ = depth;
            branch.taken = true;
            return;
        }
        if (site_)
            startInSite(local, parent, attributes, depth);
        else
            startOutside(local, parent, attributes, depth);
    }

    void endElement(std::string_view name) override {
        const std::string_view local = Platform::localName(name);
        const std::size_t depth = depth_;
        if (skippedBranchDepth_) {
            if (*skippedBranchDepth_ == depth) skippedBranchDepth_.reset();
        } else if (local == "AlternateContent" && !alternateContent_.empty() &&
                   alternateContent_.back().depth == depth) {
            alternateContent_.pop_back();
        } else if (!isBranch(local, depth)) {
            closeElement(local, depth);
        }
        if (depth_ > 0) --depth_;
    }

    void characters(std::string_view text) override {
        if (collectingText_) runText_.append(text);
    }

private:
    // The names above depth_ stay allocated, so a part of any size costs only its deepest path.
    void push(std::string_view local) {
        if (depth_ == stack_.size())
            stack_.emplace_back(local);
        else
            stack_[depth_].assign(local);
        ++depth_;
    }

    bool isBranch(std::string_view local, std::size_t depth) const {
        return (local == "Choice" || local == "Fallback") && !alternateContent_.empty() &&
               depth == alternateContent_.back().depth + 1;
    }

    bool scopeAllows() const { return job_->scope == PartScope::whole || objectDefaultsDepth_.has_value(); }

    void startOutside(std::string_view local, std::string_view parent, const Attributes& attributes,
                      std::size_t depth) {
        if (local == "objectDefaults") {
            if (!objectDefaultsDepth_) objectDefaultsDepth_ = depth;
        } else if (local == "cSld") {
            if (const auto value = nonEmptyAttribute(attributes, "name")) partName_ = std::string(*value);
        } else if (isShape(local)) {
            shapes_.push_back({});
            placeholderRoles_.emplace_back();
        } else if (local == "cNvPr") {
            nameShape(attributes);
        } else if (local == "cNvSpPr") {
            const auto txBox = attributes.find("txBox");
            if (!shapes_.empty() && shapes_.back().kind == PresentationObjectKind::shape && txBox && *txBox == "1")
                shapes_.back().kind = PresentationObjectKind::textBox;
        } else if (local == "ph") {
            if (parent == "nvPr" && !shapes_.empty()) {
                shapes_.back().kind = PresentationObjectKind::placeholder;
                placeholderRoles_.back() = placeholderRole(attributes.find("type"));
            }
        } else if (local == "tbl") {
            if (!shapes_.empty()) shapes_.back().kind = PresentationObjectKind::table;
        } else if (local == "titleStyle") {
            txStyleRole_ = TextRole::title;
        } else if (local == "bodyStyle") {
            txStyleRole_ = TextRole::body;
        } else if (local == "otherStyle") {
            txStyleRole_ = TextRole::other;
        } else if (isTextBody(local)) {
            openTextBody(depth);
        } else if (local == "p") {
            if (txBodyDepth_ && depth == *txBodyDepth_ + 1) {
                paragraphDepth_ = depth;
                ++paragraphIndex_;
                runIndex_ = 0;
            }
        } else if (isRunElement(local)) {
            if (paragraphDepth_ && depth == *paragraphDepth_ + 1) {
                runElementDepth_ = depth;
                ++runIndex_;
                runText_.clear();
            }
        } else if (local == "t") {
            if (parent == "pt")
                openTextBody(depth);
            else if (runElementDepth_ && depth == *runElementDepth_ + 1)
                collectingText_ = true;
        } else if (local == "rPr") {
            if (scopeAllows() && isRunElement(parent)) openSite(RunPropertySite::run, parent, attributes, depth);
        } else if (local == "defRPr") {
            if (scopeAllows()) openSite(RunPropertySite::defaultRun, parent, attributes, depth);
        } else if (local == "endParaRPr") {
            if (scopeAllows() && parent == "p") openSite(RunPropertySite::endParagraph, parent, attributes, depth);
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

    void openSite(RunPropertySite kind, std::string_view parent, const Attributes& attributes, std::size_t depth) {
        Site site;
        site.kind = kind;
        site.depth = depth;
        site.location.part = job_->kind;
        site.location.ordinal = job_->ordinal;
        if (partName_) site.location.partName = *partName_;
        const bool paragraphApplies = kind != RunPropertySite::defaultRun || parent == "pPr";
        if (paragraphDepth_ && paragraphApplies) site.location.paragraphIndex = paragraphIndex_;
        if (kind == RunPropertySite::run) site.location.runIndex = runIndex_;
        site.location.listLevel = listLevel(parent);
        if (!shapes_.empty()) {
            const ShapeContext& shape = shapes_.back();
            site.object = ObjectContext{shape.kind, shape.name, shape.identifier};
        }
        site.textRole =
            !placeholderRoles_.empty() && placeholderRoles_.back() ? placeholderRoles_.back() : txStyleRole_;
        site_ = std::move(site);
        recordLanguage(attributes, "lang", LanguageProperty::language);
        recordLanguage(attributes, "altLang", LanguageProperty::alternativeLanguage);
    }

    void recordLanguage(const Attributes& attributes, std::string_view name, LanguageProperty property) {
        const auto tag = nonEmptyAttribute(attributes, name);
        if (!tag) return;
        LanguageOccurrence occurrence{Themes::LanguageTag(std::string(*tag)),
                                      property,
                                      site_->kind,
                                      site_->location,
                                      site_->object,
                                      site_->textRole,
                                      std::nullopt};
        record(pendingLanguages_, inventory.languages, std::move(occurrence));
    }

    void startInSite(std::string_view local, std::string_view parent, const Attributes& attributes, std::size_t depth) {
        const bool directChild = depth == site_->depth + 1;
        if (const auto slot = fontSlot(local); slot && directChild) {
            recordFont(*slot, attributes);
        } else if (local == "solidFill" && directChild) {
            directFillDepth_ = depth;
        } else if ((local == "srgbClr" || local == "schemeClr") && parent == "solidFill" && directFillDepth_ &&
                   depth == *directFillDepth_ + 1 && !site_->seenColor) {
            recordColor(local, attributes);
        }
    }

    void recordFont(FontScript slot, const Attributes& attributes) {
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(slot));
        if (site_->seenSlots & bit) return;
        site_->seenSlots |= bit;
        const auto typeface = nonEmptyAttribute(attributes, "typeface");
        if (!typeface) return;
        Themes::FontReference reference = fontReference(*typeface);
        std::optional<Themes::FontName> resolved = resolve(reference, job_->scheme.get());
        FontOccurrence occurrence{std::move(reference), std::move(resolved), slot,        site_->kind, site_->location,
                                  site_->object,        site_->textRole,     std::nullopt};
        record(pendingFonts_, inventory.fonts, std::move(occurrence));
    }

    void recordColor(std::string_view local, const Attributes& attributes) {
        const auto value = nonEmptyAttribute(attributes, "val");
        if (!value) return;
        ColorReference color;
        if (local == "srgbClr") {
            const auto rgb = Themes::SRGBColor::fromHex(*value);
            if (!rgb) return;
            color = ColorReference::rgb(*rgb);
        } else {
            color = ColorReference::scheme(PresentationModel::SchemeColorName(std::string(*value)));
        }
        site_->seenColor = true;
        ColorOccurrence occurrence{std::move(color), site_->kind,     site_->location,
                                   site_->object,    site_->textRole, std::nullopt};
        record(pendingColors_, inventory.colors, std::move(occurrence));
    }

    // Run occurrences wait for their run's text; the others are final at once.
    template <class Occurrence>
    void record(std::vector<Occurrence>& pending, std::vector<Occurrence>& final, Occurrence occurrence) {
        if (site_->kind == RunPropertySite::run)
            pending.push_back(std::move(occurrence));
        else
            final.push_back(std::move(occurrence));
    }

    void closeElement(std::string_view local, std::size_t depth) {
        if (site_) {
            if (site_->depth == depth) {
                site_.reset();
                directFillDepth_.reset();
            } else if (directFillDepth_ == depth) {
                directFillDepth_.reset();
            }
        }
        if (site_) return;
        if (local == "objectDefaults") {
            if (objectDefaultsDepth_ == depth) objectDefaultsDepth_.reset();
        } else if (isShape(local)) {
            if (!shapes_.empty()) {
                shapes_.pop_back();
                placeholderRoles_.pop_back();
            }
        } else if (isOneOf(local, {"titleStyle", "bodyStyle", "otherStyle"})) {
            txStyleRole_.reset();
        } else if (isTextBody(local)) {
            if (txBodyDepth_ == depth) txBodyDepth_.reset();
        } else if (local == "p") {
            if (paragraphDepth_ == depth) paragraphDepth_.reset();
        } else if (isRunElement(local)) {
            if (runElementDepth_ == depth) endRun();
        } else if (local == "t") {
            if (txBodyDepth_ == depth)
                txBodyDepth_.reset();
            else
                collectingText_ = false;
        }
    }

    void endRun() {
        const auto preview = previewText(runText_);
        flush(pendingFonts_, inventory.fonts, preview);
        flush(pendingLanguages_, inventory.languages, preview);
        flush(pendingColors_, inventory.colors, preview);
        runText_.clear();
        runElementDepth_.reset();
    }

    template <class Occurrence>
    static void flush(std::vector<Occurrence>& pending, std::vector<Occurrence>& final,
                      const std::optional<PresentationModel::CanonicalText>& preview) {
        for (auto& occurrence : pending) {
            occurrence.previewText = preview;
            final.push_back(std::move(occurrence));
        }
        pending.clear();
    }

    const PartJob* job_;              // a pointer, so that a collector can be put back to its start
    std::vector<std::string> stack_;  // local names of the open elements, the first depth_ in use
    std::size_t depth_ = 0;
    std::optional<std::size_t> objectDefaultsDepth_;
    std::optional<std::string> partName_;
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
    std::vector<FontOccurrence> pendingFonts_;
    std::vector<LanguageOccurrence> pendingLanguages_;
    std::vector<ColorOccurrence> pendingColors_;
    std::optional<Site> site_;
    std::optional<std::size_t> directFillDepth_;
};

}  // namespace

PartInventory RunPropertyCollector::collect(std::span<const std::uint8_t> xml, const PartJob& job) {
    Collector collector(job);
    parseOrThrow(xml, collector, job.path);
    return std::move(collector.inventory);
}

}  // namespace PPTXAdapter
