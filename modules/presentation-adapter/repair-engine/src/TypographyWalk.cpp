/*
 * Walks one part from start to end and offers each language and font value it meets to the bulk
 * rules. A stack with one context per open element carries the role, the languages and the shape
 * name down to nested elements, while placeholder and name tags write back into the context of the
 * shape that encloses them. start() derives the context and finds candidates, offer() applies the
 * plan's overrides and exclusions, and replacement() decides what a rule writes. This works in one
 * pass because a shape's properties precede its text.
 */
#include "TypographyWalk.hpp"

#include <Platform/Text.hpp>

#include <variant>

namespace RepairEngine {

using OOXMLCore::XMLTokenizer::Attribute;
using OOXMLCore::XMLTokenizer::StartTag;
using PresentationModel::RepairRule;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;
using PresentationModel::TypographySite;

namespace {

// Covers each attribute the walk reads: type and idx for placeholders, name for shapes, the rest
// as values to change or to judge a script by.
const OOXMLCore::NameSet walkAttributes{"type", "idx", "lang", "altLang", "typeface", "name"};

bool isRunProperties(std::string_view element) {
    return runPropertyElements().contains(element);
}

// Keeps an absent attribute apart from an empty one; setPlaceholderRole() depends on it, because a
// type that is present but empty still rules out the layout's role.
std::optional<std::string_view> find(std::span<const Attribute> attributes, std::string_view name) {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name) return attribute.value;
    }
    return std::nullopt;
}

bool contains(const OOXMLCore::ByteRange& range, std::int64_t offset) {
    return range.lower <= offset && offset < range.upper;
}

// Only these exact spellings count as tokens; any other value is handled as a named font.
std::optional<Themes::ThemeFontRole> tokenRole(std::string_view value) {
    if (value == "+mj-lt" || value == "+mj-ea" || value == "+mj-cs") return Themes::ThemeFontRole::major;
    if (value == "+mn-lt" || value == "+mn-ea" || value == "+mn-cs") return Themes::ThemeFontRole::minor;
    return std::nullopt;
}

}  // namespace

TypographyWalk::TypographyWalk(const PresentationModel::RepairPlan& plan, std::vector<BulkRule> bulkRules,
                               const std::string& partPath, const std::optional<Themes::ThemeFontScheme>& theme,
                               const std::optional<OOXMLCore::ByteRange>& within, const PlaceholderRoles& inherited,
                               PartResult& result)
    : plan_(plan),
      bulkRules_(std::move(bulkRules)),
      partPath_(partPath),
      theme_(theme),
      within_(within),
      inherited_(inherited),
      result_(result) {}

void TypographyWalk::run(std::span<const std::uint8_t> data) {
    // The bottom context stands for the part outside its root element. It is never popped, so
    // stack_.back() is valid for each tag.
    stack_.assign(1, Context{TypographyRole::other, {}, {}, noShape});
    shapeNames_.clear();
    OOXMLCore::XMLTokenizer::walk(data, partPath_, walkAttributes, {},
                                  [this](const OOXMLCore::XMLTokenizer::Event& event) {
                                      // Whatever is not a start tag pops a context, so the stack
                                      // matches the nesting only while each pushed element yields
                                      // exactly one other event.
                                      if (const auto* tag = std::get_if<StartTag>(&event))
                                          start(*tag);
                                      else
                                          end();
                                  });
}

void TypographyWalk::start(const StartTag& tag) {
    const Context& current = stack_.back();
    Context context{current.role, {}, {}, current.shape};
    // A shape starts afresh, so one inside a named group does not carry the group's name, and one
    // without a placeholder stays other.
    if (tag.name == "p:sp") {
        context.role = TypographyRole::other;
        context.shape = noShape;
    } else if (tag.name == "p:titleStyle") {
        context.role = TypographyRole::heading;
    } else if (tag.name == "p:bodyStyle") {
        context.role = TypographyRole::body;
    }

    if (tag.name == "p:ph") setPlaceholderRole(tag);
    if (tag.name == "p:cNvPr") setShapeName(tag);

    if (isRunProperties(tag.name)) {
        // A missing language is stored as empty rather than taken from outside, so fonts nested in
        // these run properties are judged by this element alone.
        context.language = find(tag.attributes, "lang").value_or("");
        context.alternate = find(tag.attributes, "altLang").value_or("");
    } else {
        context.language = stack_.back().language;
        context.alternate = stack_.back().alternate;
    }

    // Only the offering is limited. Contexts are kept up outside the range too, since an element
    // inside it may take its role, language and shape from ancestors that opened earlier.
    if (!within_ || contains(*within_, tag.range.lower)) {
        for (const Attribute& attribute : tag.attributes) {
            if (auto found = candidate(attribute, tag.name, context)) offer(std::move(*found), context.shape);
        }
    }
    // A self-closing element has nothing nested in it, so its context serves its own attributes
    // only. Pushing it would also upset the fixed number of levels that placeholders and names
    // count upwards.
    if (!tag.isSelfClosing) stack_.push_back(std::move(context));
}

void TypographyWalk::end() {
    if (stack_.size() > 1) stack_.pop_back();
}

// A placeholder gives its role to the shape three levels up (p:sp > p:nvSpPr > p:nvPr > p:ph),
// so the shape's text body, opened later, inherits it.
void TypographyWalk::setPlaceholderRole(const StartTag& tag) {
    TypographyRole role = TypographyRole::other;
    // A type on the placeholder itself decides, even an unknown one, which gives other. Only
    // without a type is the layout asked: idx "1" with body stored under "1" gives body.
    if (const auto type = find(tag.attributes, "type")) {
        role = typographyRole(type);
    } else {
        const auto inherited = inherited_.find(find(tag.attributes, "idx").value_or("0"));
        if (inherited != inherited_.end()) role = inherited->second;
    }
    // The tag itself is not on the stack yet, so the last entry is p:nvPr, the one before it
    // p:nvSpPr, and the third from the end p:sp.
    if (stack_.size() >= 3) stack_[stack_.size() - 3].role = role;
}

// A shape's name gives it to the shape two levels up (p:sp > p:nvSpPr > p:cNvPr, and likewise
// for pictures, groups and frames), so the shape's text body, opened later, carries it.
void TypographyWalk::setShapeName(const StartTag& tag) {
    const auto name = find(tag.attributes, "name");
    if (!name || name->empty() || stack_.size() < 2) return;
    shapeNames_.emplace_back(*name);
    // The context holds an index, which stays valid as more names are added and is cheap to copy
    // into nested contexts.
    stack_[stack_.size() - 2].shape = shapeNames_.size() - 1;
}

std::optional<TypographyWalk::Candidate> TypographyWalk::candidate(const Attribute& attribute, std::string_view element,
                                                                   const Context& context) const {
    if (attribute.value.empty()) return std::nullopt;
    if (attribute.name == "typeface" && (element == "a:latin" || element == "a:ea" || element == "a:cs")) {
        CurrentFont font{tokenRole(attribute.value), attribute.value};
        // A theme token outweighs the surroundings: "+mj-lt" inside a body placeholder counts as
        // heading.
        const TypographyRole role = font.themeRole ? typographyRole(*font.themeRole) : context.role;
        TypographyScript script = TypographyScript::other;
        if (element == "a:latin") {
            script = TypographyScript::western;
        } else if (element == "a:ea" && (typographyScript(context.language) == TypographyScript::japanese ||
                                         typographyScript(context.alternate) == TypographyScript::japanese)) {
            script = TypographyScript::japanese;
        }
        // The candidate points into the tag's attributes, so it has to be used up before the
        // tokenizer's callback returns.
        return Candidate{&attribute, element, role, script, font};
    }
    if ((attribute.name == "lang" || attribute.name == "altLang") && isRunProperties(element))
        return Candidate{&attribute, element, context.role, typographyScript(attribute.value), std::nullopt};
    return std::nullopt;
}

void TypographyWalk::offer(Candidate candidate, std::size_t shape) {
    const Attribute& attribute = *candidate.attribute;
    TypographySite site{partPath_, attribute.valueRange.lower, std::string(attribute.value),
                        std::string(attribute.name)};
    const auto remember = [&] {
        // emplace keeps the first entry for an offset, so a site remembered both as unclassified
        // and as changed does no harm.
        if (shape != noShape) result_.shapeNames.emplace(site.offset, shapeNames_[shape]);
    };
    // Recorded before overrides and exclusions are looked at, so a site remains listed after the
    // plan has given it a role or excluded it.
    if (candidate.role == TypographyRole::other) {
        result_.unclassified.push_back(site);
        remember();
    }
    if (plan_.roleOverrides) {
        if (const auto override = plan_.roleOverrides->find(site); override != plan_.roleOverrides->end())
            candidate.role = override->second;
    }
    if (plan_.excludedTypographySites && plan_.excludedTypographySites->contains(site)) return;

    // The loop does not stop at the first match: two rules that both change the value add two
    // patches, which requireDisjoint() later refuses. A rule whose text the value already has
    // leaves no patch, count or site.
    for (const BulkRule& bulk : bulkRules_) {
        const auto text = replacement(*bulk.rule, candidate);
        if (!text || Platform::canonicallyEqual(*text, attribute.value)) continue;
        result_.patches.push_back(
            {attribute.valueRange, attributeValue(*text, attribute.quote,
                                                  "the new " + std::string(candidate.font ? "font" : "language") +
                                                      " of rule " + std::to_string(bulk.index + 1))});
        result_.patchRules.push_back(bulk.index);
        ++result_.counts[bulk.index];
        result_.sites.push_back(site);
        remember();
    }
}

// What a bulk rule writes into the candidate, or none when it does not apply.
std::optional<std::string> TypographyWalk::replacement(const RepairRule& rule, const Candidate& candidate) const {
    if (const auto* language = std::get_if<RepairRule::BulkLanguage>(&rule.value)) {
        if (candidate.font || language->role != candidate.role || language->script != candidate.script)
            return std::nullopt;
        return language->to.rawValue;
    }
    const auto* font = std::get_if<RepairRule::BulkFont>(&rule.value);
    if (!font || !candidate.font || font->role != candidate.role || font->script != candidate.script)
        return std::nullopt;
    const CurrentFont& current = *candidate.font;
    // A theme source matches only tokens of its role, and a named source only values that are not
    // tokens, so the source body font matches "+mn-lt" but neither "+mj-lt" nor a typeface spelled
    // out. Without a source, role and script decide alone.
    if (font->source) {
        if (const auto* role = font->source->themeValue(); role && current.themeRole != *role) return std::nullopt;
        if (const auto* name = font->source->namedValue();
            name && (current.themeRole || !Platform::canonicallyEqual(name->rawValue, current.value)))
            return std::nullopt;
    }
    if (const auto* role = font->to.themeValue()) return themeToken(*role, candidate.element);
    if (keepsThemeToken(candidate)) return std::nullopt;
    return font->to.namedValue()->rawValue;
}

// Slides, layouts and masters keep theme tokens when a named font is asked for: the theme fonts
// themselves are rewritten separately. An East Asian token outside Japanese text is the exception.
bool TypographyWalk::keepsThemeToken(const Candidate& candidate) const {
    // Expects a font candidate, which replacement() has checked by then. Without a theme no token
    // is kept, and the named font replaces it.
    if (!theme_ || !candidate.font->themeRole) return false;
    if (candidate.element == "a:ea" && candidate.script != TypographyScript::japanese) return false;
    // Under any other path, such as "ppt/notesSlides/", tokens give way to the named font.
    return partPath_.starts_with("ppt/slides/") || partPath_.starts_with("ppt/slideLayouts/") ||
           partPath_.starts_with("ppt/slideMasters/");
}

}  // namespace RepairEngine
