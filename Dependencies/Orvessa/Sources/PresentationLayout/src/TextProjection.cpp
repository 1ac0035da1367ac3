/*
 * Turns a text body into drawable text, working down from body to paragraph to run. List defaults,
 * the list level and the paragraph's own settings are merged first, because each run is then
 * overlaid on the resulting text defaults. Theme font references are looked up run by run, since
 * the choice can depend on the run's language and characters. Unusable values are replaced by
 * defaults or approximations, in many cases with a warning on the shared build context. Bullet and
 * paragraph-mark runs come after the text runs, as both can borrow a run's formatting.
 */
#include "TextProjection.hpp"

#include <cmath>
#include <limits>

#include <Orvessa/PresentationLayout/TextStyleOverlay.hpp>
#include <Platform/Text.hpp>

#include "VisualProjection.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using SlideCore::CanonicalText;
using SlideCore::TextStyle;

constexpr double defaultFontSize = 18;
constexpr double maxFontSize = 4096;

double clampedFontSize(double size) {
    // Written as a negated comparison so that NaN, which fails size > 0, also takes the default.
    // Zero, negative and infinite sizes give 18 too, while 5000 is cut to 4096.
    if (!(size > 0) || !std::isfinite(size)) return defaultFontSize;
    return std::min(size, maxFontSize);
}

double finiteOrZero(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? *value : 0;
}

// Negative, NaN and infinite insets count as no inset.
double inset(double value) {
    return std::isfinite(value) && value >= 0 ? value : 0;
}

std::string verticalAlignment(const std::optional<SlideCore::VerticalAlignment>& alignment) {
    if (alignment == SlideCore::VerticalAlignment::center) return "ctr";
    if (alignment == SlideCore::VerticalAlignment::bottom) return "b";
    return "t";
}

std::string paragraphAlignment(const std::optional<SlideCore::TextAlignment>& alignment) {
    if (!alignment) return "l";
    return std::string(Platform::toString(*alignment));
}

// Kana (U+3040 to U+30FF) is E3 81 80 to E3 83 BF in UTF-8.
bool containsKana(std::string_view text) {
    // The bound makes sure all three bytes of a kana are present. Writing it as i + 2 avoids the
    // wrap-around that size() - 2 would give for shorter texts. The casts matter where char is
    // signed, as the byte 0xE3 would then compare as negative.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xE3 && next >= 0x81 && next <= 0x83) return true;
    }
    return false;
}

// Gives the script key under which a theme lists supplemental fonts: "zh-TW" gives "Hant" and
// "zh-CN" gives "Hans". Without a language, kana in the text still identify Japanese. A language
// that is set decides alone, so kana in an "en-US" run give no tag.
std::optional<std::string> scriptTag(const std::optional<CanonicalText>& language, std::string_view text) {
    if (!language) return containsKana(text) ? std::optional<std::string>("Jpan") : std::nullopt;
    const std::string tag = Platform::asciiLowercased(language->str());
    auto starts = [&](std::string_view prefix) { return tag.starts_with(prefix); };
    auto contains = [&](std::string_view part) { return tag.find(part) != std::string::npos; };
    if (starts("ja")) return "Jpan";
    if (starts("zh")) return contains("hant") || contains("tw") || contains("hk") ? "Hant" : "Hans";
    if (starts("ko")) return "Hang";
    if (starts("ar")) return "Arab";
    if (starts("he")) return "Hebr";
    if (starts("hi")) return "Deva";
    if (starts("th")) return "Thai";
    return std::nullopt;
}

bool isThemeReferencePrefix(const std::optional<CanonicalText>& family) {
    return family && (family->str().starts_with("+mj-") || family->str().starts_with("+mn-"));
}

// The slot a family of the given kind falls back to: "+mj-lt" gives "+mj-ea".
std::optional<CanonicalText> slotFamily(const std::optional<CanonicalText>& own,
                                        const std::optional<CanonicalText>& latin, std::string_view suffix) {
    // An explicit family wins. A plain Latin name such as "Arial" says nothing about the other
    // slots, so they stay unset.
    if (own) return own;
    if (isThemeReferencePrefix(latin)) return CanonicalText(latin->str().substr(0, 4) + std::string(suffix));
    return std::nullopt;
}

std::optional<std::string> optionalText(const std::optional<CanonicalText>& value) {
    if (!value) return std::nullopt;
    return value->str();
}

// The family a run draws with: a theme font reference ("+mj-lt" and the like)
// resolved in the slide's theme, any other name as given.
std::optional<std::string> resolvedFontFamily(BuildContext& context, const std::optional<CanonicalText>& name,
                                              const std::optional<CanonicalText>& language, std::string_view text,
                                              const std::string& id) {
    if (!name || name->empty()) return std::nullopt;
    const std::string& reference = name->str();
    if (!reference.starts_with('+')) return reference;
    static const std::array<std::string_view, 6> references = {"+mj-lt", "+mn-lt", "+mj-ea",
                                                               "+mn-ea", "+mj-cs", "+mn-cs"};
    // Only the six exact references map to a slot. A string such as "+mj-xx" is kept as it stands,
    // with a warning, so the stored name is not lost.
    if (std::find(references.begin(), references.end(), reference) == references.end()) {
        context.warn("layout.themeFont", "テーマフォント " + reference + " は未解決です。", id);
        return reference;
    }
    const bool major = reference.starts_with("+mj-");
    const SlideCore::Font* font = nullptr;
    // The slide's theme comes first. Without one, the presentation's theme is used only when there
    // is no source format; otherwise the reference is kept unresolved.
    if (context.slide.theme) {
        font = major ? &context.slide.theme->titleFont : &context.slide.theme->bodyFont;
    } else if (context.presentation.sourceFormat()) {
        context.warn("layout.themeFont", reference + " に対応するテーマ参照を解決できません。参照を保持します。", id);
        return reference;
    } else {
        font = major ? &context.presentation.theme.titleFont : &context.presentation.theme.bodyFont;
    }
    const std::string_view slot = std::string_view(reference).substr(4);
    std::optional<CanonicalText> candidate;
    if (slot == "lt") {
        candidate = font->family;
    } else {
        // For the ea and cs slots an empty family counts as missing, and the supplemental list is
        // then searched by script. A "+mn-ea" in a "ja-JP" run whose theme has no East Asian body
        // font takes the "Jpan" entry.
        candidate = slot == "ea" ? font->eastAsianFamily : font->complexScriptFamily;
        if (!candidate || candidate->empty()) {
            candidate.reset();
            if (auto tag = scriptTag(language, text)) {
                auto supplemental = font->supplementalFamilies.find(CanonicalText(*tag));
                if (supplemental != font->supplementalFamilies.end()) candidate = supplemental->second;
            }
        }
    }
    // A theme entry that is itself a "+" reference is refused, so a lookup is one step deep and
    // cannot loop.
    if (candidate && !candidate->empty() && !candidate->str().starts_with('+')) return candidate->str();
    context.warn("layout.themeFont", "テーマの " + reference + " に該当するフォントがありません。", id);
    return reference;
}

void applyFontFamilies(BuildContext& context, PM::LayoutRun& run, const TextStyle& style, std::string_view text,
                       const std::string& id) {
    run.language = optionalText(style.language);
    const auto& font = style.font;
    // Through slotFamily, a run that names only "+mn-lt" is also looked up as "+mn-ea" and
    // "+mn-cs" for the other two slots.
    run.fontFamily = resolvedFontFamily(context, font.family, style.language, text, id);
    run.eastAsianFontFamily =
        resolvedFontFamily(context, slotFamily(font.eastAsianFamily, font.family, "ea"), style.language, text, id);
    run.complexScriptFontFamily =
        resolvedFontFamily(context, slotFamily(font.complexScriptFamily, font.family, "cs"), style.language, text, id);
}

std::optional<PM::LayoutSpacing> layoutSpacing(BuildContext& context,
                                               const std::optional<SlideCore::TextSpacing>& value,
                                               const std::string& id) {
    if (!value) return std::nullopt;
    const auto* points = std::get_if<SlideCore::TextSpacing::Points>(&value->payload);
    const double number = points ? points->value : std::get<SlideCore::TextSpacing::Percentage>(value->payload).value;
    // The same bounds hold for points and percentages. A value outside them is dropped rather than
    // clamped, which leaves the paragraph's typed spacing unset.
    if (!std::isfinite(number) || number < 0 || number > 100000) {
        context.warn("layout.textSpacing", "不正な文字間隔を既定値で表示します。", id);
        return std::nullopt;
    }
    return points ? PM::LayoutSpacing::points(number) : PM::LayoutSpacing::percentage(number);
}

PM::LayoutRun layoutRun(BuildContext& context, const SlideCore::TextRun& source, const TextStyle& defaults,
                        const std::string& id) {
    TextStyle style = defaults;
    overlay(style, source.style);
    PM::LayoutRun result;
    // A field's text is evaluated anew and the run's stored text is not used. This must come
    // before the font lookup, which reads result.text for kana.
    if (source.field) {
        auto evaluation = SlideCore::TextFieldEvaluator::evaluate(*source.field, context.fieldContext());
        result.text = evaluation.text.str();
        for (const auto& diagnostic : evaluation.diagnostics)
            context.warn("layout.field", diagnostic.message.str(), id);
    } else {
        result.text = source.text.str();
    }
    std::optional<double> size = source.style.font.size ? source.style.font.size : defaults.font.size;
    if (!size) {
        context.warn("layout.fontSize", "文字サイズ未指定のため18 ptを使います。", id);
        size = defaultFontSize;
    }
    result.fontSize = clampedFontSize(*size);
    if (!source.style.font.family && !defaults.font.family) {
        context.warn("layout.fontFamily", "フォントの継承値は未解決です。最終フォールバックを描画時に適用します。", id);
    }
    if (source.link) context.warn("layout.link", "リンクの文字は表示します。リンク移動は未対応です。", id);
    applyFontFamilies(context, result, style, result.text, id);
    result.bold = style.bold.value_or(false);
    result.italic = style.italic.value_or(false);
    result.underline = style.underline.value_or(false);
    result.color = layoutColor(context, style.color.value_or(SlideCore::Color::black), PM::LayoutColor::black, id);
    return result;
}

// The run of the paragraph mark, which sizes an empty paragraph and the line after a break.
PM::LayoutRun paragraphEndRun(BuildContext& context, const SlideCore::Paragraph& source, const TextStyle& defaults,
                              const std::string& id) {
    TextStyle style = defaults;
    // When the defaults state nothing, the last run's style is the base, so the mark after 24 pt
    // text is 24 pt unless endTextStyle says otherwise. If the defaults state even one field, the
    // last run is not consulted.
    if (style == TextStyle{} && !source.runs.empty()) overlay(style, source.runs.back().style);
    overlay(style, source.endTextStyle);
    PM::LayoutRun result;
    // The empty text contains no kana, so without a language the script lookup finds no
    // supplemental font for the mark.
    applyFontFamilies(context, result, style, "", id);
    result.fontSize = clampedFontSize(style.font.size.value_or(defaultFontSize));
    result.bold = style.bold.value_or(false);
    result.italic = style.italic.value_or(false);
    result.underline = style.underline.value_or(false);
    result.color = layoutColor(context, style.color.value_or(SlideCore::Color::black), PM::LayoutColor::black, id);
    return result;
}

PM::LayoutParagraph layoutParagraph(BuildContext& context, const SlideCore::Paragraph& source, std::size_t position,
                                    const std::optional<SlideCore::TextListStyle>& listStyle, const std::string& id) {
    SlideCore::ParagraphStyle effective = source.style;
    TextStyle defaults = source.defaultTextStyle;
    if (listStyle) {
        SlideCore::ParagraphStyle listParagraph;
        TextStyle listText;
        // Folds run from general to specific and later ones win: a list default of 18 pt, a level
        // of 16 pt and a paragraph default of 14 pt give 14 pt. An unset level reads as level 0,
        // and a level missing from the map leaves the list default in force.
        auto fold = [&](const SlideCore::TextStyleLevel& level) {
            listParagraph = listParagraph.overlaying(level.paragraph);
            overlay(listText, level.text);
        };
        if (listStyle->defaultStyle) fold(*listStyle->defaultStyle);
        auto level = listStyle->levels.find(source.style.level.value_or(0));
        if (level != listStyle->levels.end()) fold(level->second);
        effective = listParagraph.overlaying(source.style);
        overlay(listText, source.defaultTextStyle);
        defaults = std::move(listText);
    }

    PM::LayoutParagraph result;
    for (const auto& run : source.runs) result.runs.push_back(layoutRun(context, run, defaults, id));

    // An unset or non-finite margin or indent counts as 0. A margin of 27 with an indent of -27
    // puts the bullet at 0, left of the margin, so a tab follows it; with both at 0 a space does.
    const double margin = finiteOrZero(effective.leftMargin);
    const double indent = finiteOrZero(effective.indent);
    // A bullet hanging in the indent is followed by a tab, which the drawing
    // stops at the left margin, so the text lines up with the lines below it.
    const std::string afterBullet = std::max(margin + indent, 0.0) < std::max(margin, 0.0) ? "\t" : " ";
    std::string bullet;
    if (effective.bullet) {
        if (const auto* character = std::get_if<SlideCore::Bullet::Character>(&effective.bullet->payload)) {
            bullet = character->text.str() + afterBullet;
        } else if (const auto* numbered = std::get_if<SlideCore::Bullet::Numbered>(&effective.bullet->payload)) {
            const std::int64_t start = numbered->start;
            const auto offset = static_cast<std::int64_t>(position);
            // The order of the tests matters: start is known to lie in 1 to 32767 before it is
            // subtracted, so the subtraction cannot overflow. A start of 5 on the body's third
            // paragraph (position 2) gives "7.".
            if (start < 1 || start > 32767 || offset > std::numeric_limits<std::int64_t>::max() - start) {
                context.warn("layout.numbering",
                             "箇条書きの開始番号が不正または番号が整数範囲を超えるため、記号で代替します。", id);
                bullet = "\u2022" + afterBullet;
            } else {
                bullet = std::to_string(offset + start) + "." + afterBullet;
            }
            context.warn("layout.numbering", "箇条書き " + numbered->scheme.str() + " は段落順の数字で近似します。",
                         id);
        }
    }
    if (!bullet.empty()) {
        PM::LayoutRun marker;
        // The marker copies the first run to match its font, size and colour, but drops the
        // underline. Without runs there is nothing to copy, so it is 18 pt black.
        if (result.runs.empty()) {
            marker.fontSize = defaultFontSize;
            marker.color = PM::LayoutColor::black;
        } else {
            marker = result.runs.front();
            marker.underline = false;
        }
        marker.text = std::move(bullet);
        result.runs.insert(result.runs.begin(), std::move(marker));
    }

    if (margin < 0 || margin + indent < 0) {
        context.warn("layout.paragraphFormatting", "負の絶対字下げ位置は未対応です。描画時に0へ丸めて近似します。", id);
    }
    bool endsWithLineBreak = false;
    // Searching from the back skips empty runs, so a break followed by an empty run still counts
    // as ending the paragraph.
    for (auto run = source.runs.rbegin(); run != source.runs.rend(); ++run) {
        if (run->text.empty()) continue;
        endsWithLineBreak = run->text.str().ends_with('\n');
        break;
    }
    result.alignment = paragraphAlignment(effective.alignment);
    result.leftMargin = margin;
    result.indent = indent;
    result.spaceBefore = std::max(finiteOrZero(effective.spaceBefore), 0.0);
    result.spaceAfter = std::max(finiteOrZero(effective.spaceAfter), 0.0);
    const double lineSpacing =
        effective.lineSpacing && std::isfinite(*effective.lineSpacing) ? *effective.lineSpacing : 1.0;
    result.lineSpacing = std::max(lineSpacing, 0.0);

    // Typed spacing wins over the plain number. A plain number gets its unit from the caller:
    // percentage for line spacing, points for the space before and after.
    auto value = [](const std::optional<SlideCore::TextSpacing>& typed, const std::optional<double>& plain,
                    bool percentage) -> std::optional<SlideCore::TextSpacing> {
        if (typed) return typed;
        if (!plain) return std::nullopt;
        return percentage ? SlideCore::TextSpacing::percentage(*plain) : SlideCore::TextSpacing::points(*plain);
    };
    result.lineSpacingValue =
        layoutSpacing(context, value(effective.lineSpacingValue, effective.lineSpacing, true), id);
    result.spaceBeforeValue =
        layoutSpacing(context, value(effective.spaceBeforeValue, effective.spaceBefore, false), id);
    result.spaceAfterValue = layoutSpacing(context, value(effective.spaceAfterValue, effective.spaceAfter, false), id);

    const bool hasText =
        std::any_of(source.runs.begin(), source.runs.end(), [](const auto& r) { return !r.text.empty(); });
    // A paragraph that has text, does not end in a break and gives its mark no style gets no end
    // run. The tests read the source runs, because result.runs may by now start with a bullet.
    if (!hasText || endsWithLineBreak || source.endTextStyle != TextStyle{}) {
        result.endRun = paragraphEndRun(context, source, defaults, id);
    }
    return result;
}

}  // namespace

PM::LayoutText layoutText(BuildContext& context, const SlideCore::TextBody& body, const std::string& id,
                          const std::optional<std::string>& overflowID) {
    PM::LayoutText result;
    // The index counts each paragraph of the body, bulleted or not, so plain paragraphs between
    // numbered ones also advance the number.
    for (std::size_t i = 0; i < body.paragraphs.size(); ++i) {
        result.paragraphs.push_back(layoutParagraph(context, body.paragraphs[i], i, body.listStyle, id));
    }
    // The default insets apply only when the body has none at all; in a stated set, an unusable
    // side becomes 0 on its own.
    const SlideCore::Insets insets = body.insets.value_or(SlideCore::Insets{3.6, 7.2, 3.6, 7.2});
    result.top = inset(insets.top);
    result.left = inset(insets.left);
    result.bottom = inset(insets.bottom);
    result.right = inset(insets.right);
    result.verticalAlignment = verticalAlignment(body.verticalAlignment);
    result.wrap = body.wrap.value_or(true);
    auto overflow = context.slide.textOverflows.find(overflowID.value_or(id));
    if (overflow != context.slide.textOverflows.end()) result.overflow = overflow->second;
    return result;
}

}  // namespace Orvessa::PresentationLayout
