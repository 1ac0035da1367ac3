/*
 * Resolves the text of an element by layering presentation defaults, master lists, layout and
 * master shapes and the element's own formatting, with later layers overriding earlier ones. Body
 * properties are settled first, then each paragraph runs through the whole cascade for its level,
 * and its runs and end mark are finished last. Styles travel as partly filled values: an unset
 * field means "not stated here" and lets the inherited value show through. Formatting that cannot
 * be represented is reported through the shared notices while the text is still produced.
 */
#include "EffectiveText.hpp"

#include <Orvessa/PresentationLayout/TextStyleOverlay.hpp>

#include <array>

#include <SlideCore/SourceNumber.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/NS.hpp>

#include "DrawingNumbers.hpp"
#include "InheritedFills.hpp"
#include "GeometryUnits.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::Color;
using SlideCore::ParagraphStyle;
using SlideCore::TextBody;
using SlideCore::TextStyle;

namespace {

// Accepts three spellings of true; other text, including different letter case, counts as false.
bool isTrueWord(const std::string& value) {
    return value == "1" || value == "true" || value == "on";
}

// Empty when either the font element or its typeface attribute is absent, which lets an inherited
// family survive the overlay.
std::optional<SlideCore::CanonicalText> typeface(const InheritanceXML* properties, std::string_view child) {
    const InheritanceXML* font = properties ? properties->child(child) : nullptr;
    const std::string* face = font ? font->attr("typeface") : nullptr;
    return face ? std::optional<SlideCore::CanonicalText>(*face) : std::nullopt;
}

// Point spacing is stored in hundredths, so a val of 1200 becomes 12 points. It wins over a
// percentage, which is tried when no readable point value is found.
std::optional<SlideCore::TextSpacing> spacing(const InheritanceXML& properties, std::string_view name) {
    const InheritanceXML* node = properties.child(name);
    if (!node) return std::nullopt;
    const InheritanceXML* points = node->child("spcPts");
    if (const auto value = points ? points->number("val") : std::nullopt)
        return SlideCore::TextSpacing::points(*value / 100);
    const InheritanceXML* percent = node->child("spcPct");
    const std::string* text = percent ? percent->attr("val") : nullptr;
    if (!text) return std::nullopt;
    const auto value = drawingPercentage(text);
    return value ? std::optional(SlideCore::TextSpacing::percentage(*value)) : std::nullopt;
}

// The level node of a list style for a 0-based level: lvl1pPr for level 0.
const InheritanceXML* levelNode(const InheritanceXML* list, std::int64_t level) {
    return list ? list->child("lvl" + std::to_string(level + 1) + "pPr") : nullptr;
}

const InheritanceXML* defaultRunProperties(const InheritanceXML* paragraphProperties) {
    return paragraphProperties ? paragraphProperties->child("defRPr") : nullptr;
}

// Picks the master list for a placeholder kind. An absent kind compares unequal to each name and
// so ends up with otherStyle.
std::string styleListName(const std::optional<std::string>& kind) {
    if (kind == "title" || kind == "ctrTitle") return "titleStyle";
    if (kind == "body" || kind == "obj") return "bodyStyle";
    return "otherStyle";
}

// Line breaks and fields count as runs because the XML runs are later matched to the model's runs
// by position; skipping one here would shift every run after it.
bool isRunElement(const InheritanceXML& node) {
    return InheritanceXML::isDrawing(node.namespaceURI) &&
           (node.name == "r" || node.name == "fld" || node.name == "br");
}

}  // namespace

// Turns run properties into a style holding just what they state. Unsupported attributes produce a
// notice and are not carried into the result.
TextStyle EffectiveText::textStyle(const InheritanceXML* properties, const std::string& id) {
    if (!properties) return TextStyle{};
    const std::string notice = "layout.textFormatting";
    for (const std::string_view name : {"spc", "baseline"}) {
        // A stated zero means normal spacing or position and stays quiet. A value that cannot be
        // read as a number differs from zero and is reported.
        if (properties->attr(name) && properties->number(name) != std::optional<double>(0)) {
            notices_.warn(notice, "文字属性 " + std::string(name) + " は未対応です。通常の文字間隔・位置で近似します。",
                          id);
        }
    }
    if (const std::string* strike = properties->attr("strike"); strike && *strike != "noStrike") {
        notices_.warn(notice, "取り消し線 " + *strike + " は未対応です。", id);
    }
    if (const std::string* caps = properties->attr("cap"); caps && *caps != "none") {
        notices_.warn(notice, "大文字・小型大文字指定 " + *caps + " は未対応です。保存された文字を表示します。", id);
    }
    const std::string* underline = properties->attr("u");
    if (underline && *underline != "none" && *underline != "sng") {
        notices_.warn(notice, "下線の種類 " + *underline + " は単線で近似します。", id);
    }
    TextStyle style;
    style.font.family = typeface(properties, "latin");
    // Sizes are in hundredths of a point: 1800 gives 18.
    if (const auto size = properties->number("sz")) style.font.size = *size / 100;
    style.font.eastAsianFamily = typeface(properties, "ea");
    style.font.complexScriptFamily = typeface(properties, "cs");
    style.bold = properties->boolean("b");
    style.italic = properties->boolean("i");
    // An explicit "none" is stored as false rather than left unset, so it can switch off an
    // inherited underline.
    if (underline) style.underline = *underline != "none";
    style.color = textColor(properties, id);
    if (const std::string* language = properties->attr("lang")) style.language = *language;
    return style;
}

// Looks for noFill, then solidFill, then other fills. An empty result means no usable colour is
// stated, so the inherited one stays in effect.
std::optional<Color> EffectiveText::textColor(const InheritanceXML* properties, const std::string& id) {
    if (!properties) return std::nullopt;
    if (properties->child("noFill")) {
        // No fill is expressed as black with zero alpha. Returning an empty result instead would
        // let an inherited visible colour come back.
        return Color::value(SlideCore::ColorValue{
            .base = SlideCore::ColorBase::sRGB("000000"),
            .transforms = {
                {.name = "alpha", .value = SlideCore::CanonicalText("0"), .namespaceURI = SlideCore::NS::a}}});
    }
    if (const InheritanceXML* solid = properties->child("solidFill")) {
        auto colour = baseColor(solid);
        // A solid fill whose colour cannot be resolved is reported and returned empty, so the text
        // falls back to its inherited colour.
        if (!colour) notices_.warn("layout.color", std::string(InheritanceNotice::badColor), id);
        return colour;
    }
    if (hasFill(properties)) {
        notices_.warn("layout.textFill",
                      "文字のグラデーション・パターンなどの塗りは未対応です。継承した単色で代替します。", id);
    }
    return std::nullopt;
}

// Reads one set of paragraph properties without looking at its ancestors. Fields that are absent
// or unreadable stay unset for the later overlay.
ParagraphStyle EffectiveText::paragraphStyle(const InheritanceXML* properties, const std::string& id) {
    if (!properties) return ParagraphStyle{};
    const std::string notice = "layout.paragraphFormatting";
    for (const std::string_view name :
         {"marR", "rtl", "defTabSz", "fontAlgn", "hangingPunct", "eaLnBrk", "latinLnBrk"}) {
        if (properties->attr(name)) {
            notices_.warn(notice, "段落属性 " + std::string(name) + " は未対応です。対応する揃え・余白で近似します。",
                          id);
        }
    }
    if (properties->child("tabLst")) {
        notices_.warn(notice, "段落の個別タブ位置 tabLst は未対応です。既定のタブ位置で近似します。", id);
    }
    const std::string* align = properties->attr("algn");
    const auto alignment = align ? Platform::fromString<SlideCore::TextAlignment>(*align) : std::nullopt;
    if (align && !alignment)
        notices_.warn(notice, "段落の揃え " + *align + " は未対応です。対応する揃えで近似します。", id);

    ParagraphStyle style;
    style.alignment = alignment;
    style.level = wholeNumber(properties->attr("lvl"));
    // Margins are in EMU, at 12700 to the point: a marL of 457200 becomes 36 points. The indent is
    // converted alike and may be negative for a hanging first line.
    if (const auto margin = properties->number("marL")) style.leftMargin = *margin / emuPerPoint;
    if (const auto indent = properties->number("indent")) style.indent = *indent / emuPerPoint;
    style.lineSpacingValue = spacing(*properties, "lnSpc");
    style.spaceBeforeValue = spacing(*properties, "spcBef");
    style.spaceAfterValue = spacing(*properties, "spcAft");
    // buNone is tested first and yields an explicit "none", which differs from leaving the bullet
    // unset: it removes an inherited bullet. A buChar without a char attribute falls through to
    // automatic numbering.
    if (properties->child("buNone")) {
        style.bullet = SlideCore::Bullet::none();
    } else if (const std::string* character =
                   properties->child("buChar") ? properties->child("buChar")->attr("char") : nullptr) {
        style.bullet = SlideCore::Bullet::character(*character);
    } else if (const InheritanceXML* numbered = properties->child("buAutoNum"); numbered && numbered->attr("type")) {
        // Numbering starts at 1 when startAt is missing or is not a whole number.
        style.bullet =
            SlideCore::Bullet::numbered(*numbered->attr("type"), wholeNumber(numbered->attr("startAt")).value_or(1));
    }
    return style;
}

// Expects the body properties ordered from the farthest ancestor to the nearest. Notices are
// judged on attributes merged in that order, while actual values are searched from the back, so in
// both cases the nearest statement wins.
void EffectiveText::inheritBodyProperties(TextBody& body, const std::vector<const InheritanceXML*>& bodyProperties,
                                          const InheritanceXML* nearestBody, const std::string& id) {
    std::map<std::string, std::string> merged;
    for (const InheritanceXML* properties : bodyProperties) {
        // Later members overwrite earlier ones, so a vert of "horz" on the element silences a
        // vertical setting inherited from the layout.
        for (const auto& [key, value] : properties->attributes) merged.insert_or_assign(key, value);
    }
    const std::string bodyNotice = "layout.textBodyFormatting";
    const auto mergedValue = [&](const std::string& key) -> const std::string* {
        const auto found = merged.find(key);
        return found == merged.end() ? nullptr : &found->second;
    };
    if (const std::string* rotation = mergedValue("rot");
        rotation && SlideCore::sourceNumber(*rotation) != std::optional<double>(0)) {
        notices_.warn(bodyNotice, "テキスト領域だけの回転は未対応です。図形の回転で表示します。", id);
    }
    if (const std::string* vertical = mergedValue("vert"); vertical && *vertical != "horz") {
        notices_.warn(bodyNotice, "縦書き・文字方向 " + *vertical + " は未対応です。横書きで近似します。", id);
    }
    for (const std::string name : {"upright", "rtlCol", "anchorCtr"}) {
        if (const std::string* value = mergedValue(name); value && isTrueWord(*value)) {
            notices_.warn(bodyNotice, "テキスト領域の属性 " + name + " は未対応です。", id);
        }
    }
    if (const std::string* columns = mergedValue("numCol");
        columns && wholeNumber(columns) != std::optional<std::int64_t>(1)) {
        notices_.warn(bodyNotice, "複数列のテキスト領域は未対応です。1列で表示します。", id);
    }
    // The nearest member that states an autofit mode decides. The search ends there even for
    // noAutofit, so an ancestor's shrinking or growing mode is not reported once it has been
    // overridden.
    for (auto properties = bodyProperties.rbegin(); properties != bodyProperties.rend(); ++properties) {
        const InheritanceXML* autofit = nullptr;
        for (const auto& child : (*properties)->children) {
            if (InheritanceXML::isDrawing(child.namespaceURI) &&
                (child.name == "noAutofit" || child.name == "normAutofit" || child.name == "spAutoFit")) {
                autofit = &child;
                break;
            }
        }
        if (!autofit) continue;
        if (autofit->name != "noAutofit") {
            notices_.warn(bodyNotice, "原本の自動縮小・自動拡張は未対応です。ビューアーの文字配置設定を使います。", id);
        }
        break;
    }

    // Insets: inherited per side unless the reader's insets are other than the body's own.
    const auto inset = [&](std::string_view name, double fallback) {
        // Each side is looked up separately from nearest to farthest, so one side may come from
        // the element and another from the layout. A value that is not a number is passed over.
        for (auto properties = bodyProperties.rbegin(); properties != bodyProperties.rend(); ++properties) {
            if (const auto value = (*properties)->number(name)) return *value / emuPerPoint;
        }
        return fallback;
    };
    const InheritanceXML* own = nearestBody ? nearestBody->child("bodyPr") : nullptr;
    // Insets already on the body are kept unless they turn out below to be merely the element's
    // own XML values with defaults filled in.
    bool inherits = !body.insets;
    if (own && (own->attr("tIns") || own->attr("lIns") || own->attr("bIns") || own->attr("rIns"))) {
        const auto side = [&](std::string_view name, double fallback) {
            const auto value = own->number(name);
            return value ? *value / emuPerPoint : fallback;
        };
        // Rebuilds the insets that the element's own bodyPr gives, with defaults of 3.6 and 7.2
        // points for missing sides. If just lIns="0" is stated, this is 3.6, 0, 3.6, 7.2; a body
        // holding exactly those values has its missing sides inherited instead of fixed at the
        // defaults.
        const SlideCore::Insets stated{.top = side("tIns", 3.6),
                                       .left = side("lIns", 7.2),
                                       .bottom = side("bIns", 3.6),
                                       .right = side("rIns", 7.2)};
        inherits = !body.insets || *body.insets == stated;
    }
    if (inherits) {
        body.insets = SlideCore::Insets{.top = inset("tIns", 3.6),
                                        .left = inset("lIns", 7.2),
                                        .bottom = inset("bIns", 3.6),
                                        .right = inset("rIns", 7.2)};
    }
    if (!body.verticalAlignment) {
        for (auto properties = bodyProperties.rbegin(); properties != bodyProperties.rend(); ++properties) {
            const std::string* anchor = (*properties)->attr("anchor");
            // An anchor that is not recognised does not end the search; the next farther member
            // gets its turn.
            if (const auto alignment =
                    anchor ? Platform::fromString<SlideCore::VerticalAlignment>(*anchor) : std::nullopt) {
                body.verticalAlignment = alignment;
                break;
            }
        }
    }
    if (!body.wrap) {
        for (auto properties = bodyProperties.rbegin(); properties != bodyProperties.rend(); ++properties) {
            if (const std::string* wrap = (*properties)->attr("wrap")) {
                // Whatever is stated other than "none" turns wrapping on. With no wrap attribute
                // in the chain the field stays unset.
                body.wrap = *wrap != "none";
                break;
            }
        }
    }
}

// Builds the inherited text and paragraph styles from least to most specific, then lays the
// paragraph's and runs' own values on top. The order of the apply calls is the precedence, so
// moving one changes which source wins.
SlideCore::Paragraph EffectiveText::effectiveParagraph(SlideCore::Paragraph paragraph, const TextSources& sources,
                                                       const InheritanceXML* xmlParagraph, const std::string& id) {
    const std::vector<const InheritanceXML*>& chain = sources.chain.members;
    const std::int64_t level = paragraph.style.level.value_or(0);
    // Lists and samples cover levels 0 to 8. Returning here leaves the paragraph as it was read
    // and keeps the level from indexing past the nine sample slots below.
    if (level < 0 || level > 8) {
        notices_.warn("layout.textLevel", "段落レベルが範囲外のため継承できません。", id);
        return paragraph;
    }
    TextStyle text;
    ParagraphStyle para;
    const auto applyModel = [&](const SlideCore::TextListStyle* list) {
        if (!list) return;
        // The list's default goes in before its level entry, so the level refines the default.
        if (list->defaultStyle) {
            overlay(text, list->defaultStyle->text);
            para = para.overlaying(list->defaultStyle->paragraph);
        }
        if (const auto entry = list->levels.find(level); entry != list->levels.end()) {
            overlay(text, entry->second.text);
            para = para.overlaying(entry->second.paragraph);
        }
    };
    const auto applyProperties = [&](const InheritanceXML* properties) {
        if (!properties) return;
        // Paragraph fields come from the properties themselves and text fields from their defRPr
        // child; null properties change nothing.
        para = para.overlaying(paragraphStyle(properties, id));
        overlay(text, textStyle(defaultRunProperties(properties), id));
    };
    const auto applyList = [&](const InheritanceXML* list) {
        if (!list) return;
        applyProperties(list->child("defPPr"));
        applyProperties(levelNode(list, level));
    };

    // The typed presentation and master lists come first and their XML counterparts second, so
    // where both state a field the XML reading prevails.
    applyModel(presentationModel_ ? &*presentationModel_ : nullptr);
    applyModel(sources.masterModel);
    applyList(presentationDefaults_);
    applyList(sources.masterList);
    for (std::size_t m = 0; m < chain.size(); ++m) {
        const InheritanceXML* member = chain[m];
        const InheritanceXML* style = member->child("style");
        const InheritanceXML* fontReference = style ? style->child("fontRef") : nullptr;
        const std::string* fontIndex = fontReference ? fontReference->attr("idx") : nullptr;
        // A font reference stands for theme fonts: "major" sets the Latin family to "+mj-lt" and
        // "minor" to "+mn-lt", with matching East Asian and complex script names. Other index
        // values add neither font nor colour.
        if (fontIndex && (*fontIndex == "major" || *fontIndex == "minor")) {
            const std::string scheme = *fontIndex == "major" ? "mj" : "mn";
            TextStyle themed;
            themed.font.family = "+" + scheme + "-lt";
            themed.font.eastAsianFamily = "+" + scheme + "-ea";
            themed.font.complexScriptFamily = "+" + scheme + "-cs";
            // If the reference yields no colour, the field stays unset and the overlay keeps the
            // one gathered so far.
            themed.color = baseColor(fontReference);
            if (!themed.color) notices_.warn("layout.color", std::string(InheritanceNotice::badColor), id);
            overlay(text, themed);
        }
        const InheritanceXML* memberBody = member->child("txBody");
        // The font reference above still applies to a member without a text body, since it belongs
        // to the shape's style.
        if (!memberBody) continue;
        applyList(memberBody->child("lstStyle"));
        // The last member is excluded because its paragraphs are the text being resolved, not
        // samples. There is also no samples entry for it, so this bound protects the index too.
        if (m + 1 < chain.size()) applyProperties(sources.samples[m][static_cast<std::size_t>(level)]);
    }
    const InheritanceXML* ownProperties = xmlParagraph ? xmlParagraph->child("pPr") : nullptr;
    applyProperties(ownProperties);

    // The reader's own colours are read again: a plain scheme colour it kept is resolved here.
    const auto reconsider = [&](TextStyle& style, const InheritanceXML* runProperties) {
        // A colour on the style that differs from the plain reading of the XML is kept. If it is
        // unset or equal to that reading, the XML is read again through textColor, which also
        // covers noFill, and replaces it when a colour comes back.
        const std::optional<Color> stated = baseColor(runProperties ? runProperties->child("solidFill") : nullptr);
        if (style.color && style.color != stated) return;
        if (auto colour = textColor(runProperties, id)) style.color = std::move(colour);
    };
    TextStyle paragraphDefault = paragraph.defaultTextStyle;
    reconsider(paragraphDefault, defaultRunProperties(ownProperties));
    overlay(text, paragraphDefault);
    // The paragraph's own fields are overlaid last so they beat the cascade. The merged text style
    // is stored as its default and is also the starting point for each run below.
    paragraph.style = para.overlaying(paragraph.style);
    paragraph.defaultTextStyle = text;

    std::vector<const InheritanceXML*> xmlRuns;
    if (xmlParagraph) {
        for (const auto& child : xmlParagraph->children) {
            if (isRunElement(child)) xmlRuns.push_back(&child);
        }
    }
    for (std::size_t k = 0; k < paragraph.runs.size(); ++k) {
        auto& run = paragraph.runs[k];
        if (k < xmlRuns.size()) {
            const InheritanceXML* runProperties = xmlRuns[k]->child("rPr");
            // Called for its notices alone; the returned style is dropped because the run's values
            // come from the model.
            textStyle(runProperties, id);
            reconsider(run.style, runProperties);
        }
        // Every run starts from a fresh copy of the paragraph's text style, so one run's
        // formatting cannot leak into the next.
        TextStyle style = text;
        overlay(style, run.style);
        run.style = std::move(style);
    }

    // The end mark starts from an empty style, not from the cascade, so it holds just its own
    // values. Those from the model are laid over those from the XML.
    TextStyle end;
    overlay(end, textStyle(xmlParagraph ? xmlParagraph->child("endParaRPr") : nullptr, id));
    overlay(end, paragraph.endTextStyle);
    paragraph.endTextStyle = std::move(end);
    return paragraph;
}

// Collects the chain's text bodies, settles the body properties and then resolves the paragraphs
// in turn. The nearest body, the last one found, supplies the XML paragraphs that are matched to
// the model's.
TextBody EffectiveText::resolve(TextBody body, const InheritanceChain& chain, const InheritanceXML* master,
                                const std::optional<std::string>& kind) {
    const std::string& id = chain.id;
    std::vector<const InheritanceXML*> bodies;
    std::vector<const InheritanceXML*> bodyProperties;
    for (const InheritanceXML* member : chain.members) {
        const InheritanceXML* textBody = member->child("txBody");
        // A member without a text body is skipped here but keeps its place in the chain, where its
        // style may still contribute fonts.
        if (!textBody) continue;
        bodies.push_back(textBody);
        if (const InheritanceXML* properties = textBody->child("bodyPr")) bodyProperties.push_back(properties);
    }
    const InheritanceXML* nearestBody = bodies.empty() ? nullptr : bodies.back();

    inheritBodyProperties(body, bodyProperties, nearestBody, id);

    // Paragraphs: the cascade is worked out afresh for each.
    const std::string listName = styleListName(kind);
    const InheritanceXML* masterStyles = master ? master->child("txStyles") : nullptr;
    const auto masterModel = masterStyles_.find(listName);
    TextSources sources{
        .chain = chain,
        .masterList = masterStyles ? masterStyles->child(listName) : nullptr,
        .masterModel = masterModel == masterStyles_.end() ? nullptr : &masterModel->second,
        .samples = {},
    };
    // The placeholder text of layout and master shapes lends each level the
    // properties of its first paragraph at that level.
    for (std::size_t m = 0; m + 1 < chain.members.size(); ++m) {
        // One slot for each of the nine levels. A separate seen flag is needed because a first
        // paragraph without pPr leaves a null slot, which must not be filled by a later paragraph
        // of the same level.
        std::array<const InheritanceXML*, 9> firsts{};
        std::array<bool, 9> seen{};
        const InheritanceXML* memberBody = chain.members[m]->child("txBody");
        for (const InheritanceXML* sample :
             memberBody ? memberBody->named("p") : std::vector<const InheritanceXML*>{}) {
            const InheritanceXML* properties = sample->child("pPr");
            // Samples without a readable level count as level 0. If the levels run 0, 1, 1, the
            // third paragraph is ignored.
            const std::int64_t level = wholeNumber(properties ? properties->attr("lvl") : nullptr).value_or(0);
            if (level < 0 || level > 8 || seen[static_cast<std::size_t>(level)]) continue;
            seen[static_cast<std::size_t>(level)] = true;
            firsts[static_cast<std::size_t>(level)] = properties;
        }
        // Added even when the member has no text body, so that samples[m] keeps lining up with
        // chain member m.
        sources.samples.push_back(firsts);
    }
    const auto xmlParagraphs = nearestBody ? nearestBody->named("p") : std::vector<const InheritanceXML*>{};
    for (std::size_t index = 0; index < body.paragraphs.size(); ++index) {
        // Paragraphs are matched by position. A model paragraph beyond the XML ones gets null and
        // is resolved from the inherited sources and its own model values.
        const InheritanceXML* xmlParagraph = index < xmlParagraphs.size() ? xmlParagraphs[index] : nullptr;
        body.paragraphs[index] = effectiveParagraph(std::move(body.paragraphs[index]), sources, xmlParagraph, id);
    }
    return body;
}

}  // namespace Orvessa::PresentationLayout
