/*
 * Walks a presentation model from the top down and throws invalidModel at the first value that
 * breaks a rule; the model itself is never changed. The walk goes from the presentation through
 * metadata and theme to the slides, and each slide's elements recurse through their children.
 * Text, colours, lengths and strings are judged by small checks that elements, table cells and the
 * theme share. Element IDs collect in a set passed by reference through the recursion, so a caller
 * starts each slide with an empty set and depth 0.
 */
#include <SlidePPTX/ModelValidation.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <Platform/Tasks.hpp>
#include <Platform/Text.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlidePPTX::ModelValidation {

using namespace SlideCore;

namespace {

constexpr std::string_view badDimension = "非有限・範囲外・負の寸法";
constexpr std::string_view badControl = "XMLに保存できない制御文字";
constexpr std::string_view badRGB = "RGBは6桁の16進数です";

// The twelve slots a theme part's colour scheme must fill, in scheme order.
constexpr std::array<std::string_view, 12> themeColorKeys = {
    "dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink",
};

// The scheme colour names DrawingML accepts in a:schemeClr.
constexpr std::array<std::string_view, 17> schemeColorNames = {
    "dk1",     "lt1",   "dk2",      "lt2", "accent1", "accent2", "accent3", "accent4", "accent5",
    "accent6", "hlink", "folHlink", "bg1", "bg2",     "tx1",     "tx2",     "phClr",
};

// DrawingML's automatic numbering schemes (ST_TextAutonumberScheme).
constexpr std::array<std::string_view, 41> autoNumberSchemes = {
    "alphaLcParenBoth",  "alphaUcParenBoth", "alphaLcParenR",         "alphaUcParenR",         "alphaLcPeriod",
    "alphaUcPeriod",     "arabicParenBoth",  "arabicParenR",          "arabicPeriod",          "arabicPlain",
    "romanLcParenBoth",  "romanUcParenBoth", "romanLcParenR",         "romanUcParenR",         "romanLcPeriod",
    "romanUcPeriod",     "circleNumDbPlain", "circleNumWdBlackPlain", "circleNumWdWhitePlain", "arabicDbPeriod",
    "arabicDbPlain",     "ea1ChsPeriod",     "ea1ChsPlain",           "ea1ChtPeriod",          "ea1ChtPlain",
    "ea1JpnChsDbPeriod", "ea1JpnKorPlain",   "ea1JpnKorPeriod",       "arabic1Minus",          "arabic2Minus",
    "hebrew2Minus",      "thaiAlphaPeriod",  "thaiAlphaParenR",       "thaiAlphaParenBoth",    "thaiNumPeriod",
    "thaiNumParenR",     "thaiNumParenBoth", "hindiAlphaPeriod",      "hindiNumPeriod",        "hindiNumParenR",
    "hindiAlpha1Period",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Throws, so a failed check ends the whole walk and the checks have no result to hand back. Code
// after a refusal may rely on the condition, as theme does when it dereferences `found`.
[[noreturn]] void refuse(std::string_view message) {
    throw SlideError::invalidModel(std::string(message));
}

// Finite and below 1e11 in magnitude; the sign is free.
bool isDimension(double value) {
    return std::isfinite(value) && std::fabs(value) < 1e11;
}
bool isNonNegativeDimension(double value) {
    // isDimension has already turned away NaN, which would slip through `!(value < 0)` because
    // comparisons with it are false. Negative zero passes.
    return isDimension(value) && !(value < 0);
}

void dimension(double value) {
    if (!isDimension(value)) refuse(badDimension);
}
void nonNegativeDimension(double value) {
    if (!isNonNegativeDimension(value)) refuse(badDimension);
}

void optionalString(const std::optional<CanonicalText>& text) {
    if (text) string(text->str());
}

bool isHex6(std::string_view text) {
    // The length is in bytes and no prefix is allowed: "FF8800" passes, while "#FF880" has six
    // bytes but fails on the "#".
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// Only a solid fill has a colour to check here; an absent fill or one of another kind passes.
void solidFill(const std::optional<Fill>& fill) {
    if (!fill) return;
    if (const auto* solid = std::get_if<Fill::Solid>(&fill->payload)) color(solid->color);
}

void theme(const Theme& theme) {
    string(theme.name.str());
    // Each font is wrapped in a TextStyle to reuse the common font check. The `true` admits
    // supplemental families per script, which runs and paragraphs may not carry.
    style(TextStyle{.font = theme.titleFont}, true);
    style(TextStyle{.font = theme.bodyFont}, true);
    for (const std::string_view key : themeColorKeys) {
        const auto found = theme.colors.find(CanonicalText(key));
        // Each of the twelve slots must be present, and its value is plain hex text rather than a
        // Color, so it goes straight to isHex6.
        if (found == theme.colors.end()) refuse("テーマ色 " + std::string(key) + " がありません");
        if (!isHex6(found->second.str())) refuse(badRGB);
    }
}

void bullet(const Bullet& bullet) {
    if (const auto* numbered = std::get_if<Bullet::Numbered>(&bullet.payload)) {
        // Scheme names must match exactly, case included. A start of 1 or 32767 passes; 0 and
        // 32768 are refused.
        if (!contains(autoNumberSchemes, numbered->scheme.str()) || numbered->start < 1 || numbered->start > 32767) {
            refuse("箇条書き番号の種類・開始値が不正です");
        }
    } else if (const auto* character = std::get_if<Bullet::Character>(&bullet.payload)) {
        // Counts graphemes, not bytes, so a letter with a combining accent is one symbol and empty
        // text is refused. A single control character could still count as one, which is why the
        // string check follows.
        if (Platform::graphemeCount(character->text.str()) != 1) refuse("箇条書きの記号は1文字です");
        string(character->text.str());
    }
}

// A spacing as it will be written: points or a fraction, never negative.
void writtenSpacing(const std::optional<TextSpacing>& spacing) {
    if (!spacing) return;
    // The generic lambda serves every alternative of the payload, so a kind added later needs a
    // `value` of the same type for this to compile.
    const double value = std::visit([](const auto& payload) { return payload.value; }, spacing->payload);
    nonNegativeDimension(value);
}

void table(const Table& table) {
    const std::size_t columns = table.columnWidths.size();
    // Three widths and two heights need exactly two rows of three cells. Spans do not enter the
    // count, so a row keeps one entry per column even where a cell spans several.
    const bool shaped =
        columns > 0 && !table.rows.empty() && table.rowHeights.size() == table.rows.size() &&
        std::all_of(table.rows.begin(), table.rows.end(), [columns](const auto& row) { return row.size() == columns; });
    if (!shaped) refuse("表の行列数・寸法数が不整合です");
    for (const double width : table.columnWidths) nonNegativeDimension(width);
    for (const double height : table.rowHeights) nonNegativeDimension(height);
    for (const auto& row : table.rows) {
        for (const TableCell& cell : row) {
            Platform::checkCancellation();
            text(cell.text);
            solidFill(cell.fill);
            if (cell.border) {
                color(cell.border->color);
                nonNegativeDimension(cell.border->width);
            }
            insets(cell.insets);
            if (cell.rowSpan < 1 || cell.columnSpan < 1) refuse("セル結合のサイズが不正です");
        }
    }
    optionalString(table.styleID);
}

void image(const Image& image) {
    string(image.alternativeText.str());
    // The content type matters only for an image that brings its own bytes; without data just the
    // alternative text is checked.
    if (!image.data) return;
    static constexpr std::array<std::string_view, 8> types = {
        "image/png", "image/jpeg",    "image/gif",   "image/tiff",
        "image/bmp", "image/svg+xml", "image/x-emf", "image/x-wmf",
    };
    // A missing content type becomes an empty string, which is not in the list, so it is refused
    // like an unknown one.
    if (!contains(types, image.contentType ? image.contentType->str() : std::string())) {
        refuse("新規画像のContent-Typeが未対応です");
    }
}

// What each kind of element may carry besides its own content.
void kind(const Element& element) {
    // These locals hide the checking functions of the same names within this function, so the
    // content itself has to be checked by the caller.
    const bool text = element.text.has_value();
    const bool image = element.image.has_value();
    const bool table = element.table.has_value();
    const bool children = !element.children.empty();
    switch (element.kind) {
        case Element::Kind::connector:
            if (text) refuse("線のラベルは別のテキストボックスで指定します");
            // A connector obeys all the limits of a shape and additionally may not hold text.
            [[fallthrough]];
        case Element::Kind::shape:
            if (image || table || children) refuse("図形に別種類の内容が指定されています");
            break;
        case Element::Kind::image:
            if (text || table || children) refuse("画像に別種類の内容が指定されています");
            break;
        case Element::Kind::table:
            // Table is the one kind whose own content is demanded here; the other cases only
            // refuse content that belongs to a different kind.
            if (!table || text || image || children) refuse("表の内容が不整合です");
            break;
        case Element::Kind::group:
            if (text || image || table) refuse("グループに別種類の内容が指定されています");
            break;
        // An opaque element may carry any mixture of content.
        case Element::Kind::opaque:
            break;
    }
}

bool isASCIIAlphanumeric(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

}  // namespace

void presentation(const Presentation& presentation) {
    Platform::checkCancellation();
    dimension(presentation.size.width);
    dimension(presentation.size.height);
    // Both sides are known to be finite by now, so this refuses just zero and negative sizes.
    if (!(presentation.size.width > 0) || !(presentation.size.height > 0)) refuse("スライド寸法は正です");
    // The number may be negative but must fit a signed 32-bit integer: -1 passes, 2147483648 does
    // not.
    if (presentation.firstSlideNumber && (*presentation.firstSlideNumber < std::numeric_limits<std::int32_t>::min() ||
                                          *presentation.firstSlideNumber > std::numeric_limits<std::int32_t>::max())) {
        refuse("最初のスライド番号が範囲外です");
    }
    const Metadata& metadata = presentation.metadata;
    for (const auto* field :
         {&metadata.title, &metadata.subject, &metadata.creator, &metadata.description, &metadata.keywords}) {
        optionalString(*field);
    }
    theme(presentation.theme);

    std::set<CanonicalText> slideIDs;
    for (const Slide& slide : presentation.slides) {
        // insert reports false in `second` for an ID already in the set, so an empty and a
        // repeated ID are refused together.
        if (slide.id.empty() || !slideIDs.insert(slide.id).second) refuse("スライドIDが重複しています");
        string(slide.name.str());
        solidFill(slide.background);
        text(slide.notes);
        // The set is created anew for each slide, so two slides may use the same element ID but
        // one slide may not, not even in different groups.
        std::set<CanonicalText> elementIDs;
        for (const Element& child : slide.elements) element(child, elementIDs, 0);
    }
}

void element(const Element& element, std::set<CanonicalText>& ids, int depth) {
    Platform::checkCancellation();
    // Top-level elements have depth 0, so 128 nested levels pass and the next is refused. Testing
    // this before the children are visited bounds the recursion.
    if (depth > 127 || element.id.empty() || !ids.insert(element.id).second) {
        refuse("要素IDの重複またはグループが深すぎます");
    }
    string(element.name.str());
    if (element.frame) rect(*element.frame);
    dimension(element.rotation);
    solidFill(element.fill);
    stroke(element.stroke);
    text(element.text);
    if (element.geometry && !isASCIIAlphanumeric(element.geometry->preset.str())) refuse("図形プリセット名が不正です");
    if (element.image) image(*element.image);
    if (element.table) table(*element.table);
    kind(element);
    if (element.childFrame) rect(*element.childFrame);
    // The qualified name is needed because the parameter `element` hides the function. Children
    // share `ids`, so a child may not repeat the ID of its group either.
    for (const Element& child : element.children) ModelValidation::element(child, ids, depth + 1);
}

void text(const std::optional<TextBody>& body) {
    Platform::checkCancellation();
    if (!body) return;
    insets(body->insets);
    for (const Paragraph& paragraph : body->paragraphs) {
        Platform::checkCancellation();
        paragraphStyle(paragraph.style);
        style(paragraph.defaultTextStyle, false);
        style(paragraph.endTextStyle, false);
        for (const TextRun& run : paragraph.runs) {
            string(run.text.str());
            style(run.style, false);
            if (run.link) {
                // The explicit return type keeps this a reference into the model; with a deduced
                // type the lambda would return a copy of the target.
                const CanonicalText& target = std::visit(
                    [](const auto& payload) -> const CanonicalText& { return payload.target; }, run.link->payload);
                string(target.str());
                if (target.empty()) refuse("空のリンク");
            }
        }
    }
}

void paragraphStyle(const ParagraphStyle& style) {
    // Nine levels exist, counted from 0; an absent level passes.
    if (style.level && (*style.level < 0 || *style.level > 8)) refuse("段落レベルは0〜8です");
    for (const auto* value :
         {&style.leftMargin, &style.indent, &style.spaceBefore, &style.spaceAfter, &style.lineSpacing}) {
        // The sign is left free here, so a negative indent passes.
        if (*value) dimension(**value);
    }
    if (style.lineSpacing && !style.lineSpacingValue && *style.lineSpacing < 0) refuse("行間は正です");
    if (style.bullet) bullet(*style.bullet);
    // The raw lengths were only held to a finite range; the spacings that take effect must also
    // not be negative.
    writtenSpacing(style.effectiveLineSpacing());
    writtenSpacing(style.effectiveSpaceBefore());
    writtenSpacing(style.effectiveSpaceAfter());
}

void style(const TextStyle& style, bool allowSupplemental) {
    const Font& font = style.font;
    // Written as a negated range so that NaN is refused too: both comparisons are false for it,
    // whereas `size < 1 || size > 4000` would let it through.
    if (font.size && !(*font.size >= 1 && *font.size <= 4000)) refuse("フォントサイズは1〜4000ptです");
    optionalString(font.family);
    optionalString(font.eastAsianFamily);
    optionalString(font.complexScriptFamily);
    optionalString(style.language);
    if (!font.supplementalFamilies.empty() && !allowSupplemental) refuse("script別補助フォントはThemeで指定します");
    for (const auto& [script, family] : font.supplementalFamilies) {
        // The length is in bytes, so a tag of four ASCII letters such as "Jpan" fits.
        if (script.str().size() != 4) refuse("scriptタグは4文字です");
        string(script.str());
        string(family.str());
    }
    if (style.color) color(*style.color);
}

void color(const Color& color) {
    if (const auto* rgb = std::get_if<Color::RGB>(&color.payload)) {
        if (!isHex6(rgb->hex.str())) refuse(badRGB);
    } else if (const auto* theme = std::get_if<Color::Theme>(&color.payload)) {
        // Names are compared with case, so "accent1" passes and "Accent1" is refused. A payload
        // that is neither RGB nor theme is not examined.
        if (!contains(schemeColorNames, theme->name.str())) refuse("未知のテーマ色");
    }
}

void stroke(const std::optional<Stroke>& stroke) {
    if (!stroke) return;
    color(stroke->color);
    nonNegativeDimension(stroke->width);
}

void insets(const std::optional<Insets>& insets) {
    if (!insets) return;
    for (const double side : {insets->top, insets->left, insets->bottom, insets->right}) nonNegativeDimension(side);
}

// The origin may be negative, which places a frame partly or wholly off the slide; width and
// height may be zero but not negative.
void rect(const Rect& rect) {
    dimension(rect.x);
    dimension(rect.y);
    nonNegativeDimension(rect.width);
    nonNegativeDimension(rect.height);
}

void string(std::string_view text) {
    // Malformed UTF-8 and encoded surrogates are refused along with the
    // control characters: neither can reach a well-formed part.
    if (Platform::firstNonXMLChar(text)) refuse(badControl);
}

}  // namespace SlidePPTX::ModelValidation
