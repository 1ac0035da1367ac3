// The page parser's readers of text, character properties, colours, fills and
// tables.
#include <algorithm>
#include <array>
#include <utility>

#include <Platform/Numbers.hpp>
#include <SlideCore/SlideError.hpp>

#include "ODFNamespaces.hpp"
#include "ODPPageParser.hpp"

namespace SlideODP {

using namespace SlideCore;
using ODFNS::is;
using ODFNS::isParagraph;

namespace {

// Turns text, character styling, fills and tables from ODF markup into the slide model. Text runs
// from text() through paragraph() into the recursive visit(), which emits one run per stretch of
// characters; table() reaches the same path through cell(). Both share two running totals held by
// the parser: textBytes for characters produced and tableCells for cells expanded. A short repeat
// count in the markup can stand for huge output, so each is range-checked and charged to these
// totals before anything is built from it. Content that cannot be represented raises a warning,
// while malformed or over-budget input throws SlideError.
constexpr std::array<std::pair<std::string_view, TextAlignment>, 6> alignments = {{
    {"left", TextAlignment::left},
    {"start", TextAlignment::left},
    {"center", TextAlignment::center},
    {"right", TextAlignment::right},
    {"end", TextAlignment::right},
    {"justify", TextAlignment::justified},
}};

// office:value-type and the attribute holding its lexical value.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> valueAttributes = {{
    {"float", "value"},
    {"percentage", "value"},
    {"currency", "value"},
    {"boolean", "boolean-value"},
    {"date", "date-value"},
    {"time", "time-value"},
    {"string", "string-value"},
}};

// Returns a copy of the value, so the result outlives the property map. An absent key gives
// nullopt, which callers treat as "not written" and keep apart from an empty string.
std::optional<std::string> property(const ODPStyleIndex::Properties& properties, std::string_view ns,
                                    std::string_view name) {
    const auto found = properties.find(ODFNS::key(ns, name));
    if (found == properties.end()) return std::nullopt;
    return found->second;
}

// Compares ASCII ranges directly because color() feeds it raw chars from the document. A non-ASCII
// byte just fails the ranges, whereas std::isxdigit has undefined behaviour when handed a negative
// char.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Call this before building the text it pays for. The smaller of the two limits applies to
// everything the parser has charged so far: with a limit of 100 and 90 already spent, 10 bytes
// pass and 11 throw, leaving textBytes unchanged.
void ODPPageParser::chargeText(std::int64_t bytes) {
    const std::int64_t budget = std::min(options_.limits.maxExpandedBytes, options_.limits.maxPartBytes) - textBytes;
    if (bytes > budget) throw SlideError::limitExceeded("ODP表示文字の展開予算");
    textBytes += bytes;
}

// Charges text that is about to be duplicated, without reading it again. Zero bytes or zero copies
// cost nothing, and returning early for them also keeps the division below from dividing by zero.
void ODPPageParser::chargeCopies(std::int64_t bytes, std::int64_t copies) {
    if (bytes <= 0 || copies <= 0) return;
    const std::int64_t budget = std::min(options_.limits.maxExpandedBytes, options_.limits.maxPartBytes) - textBytes;
    // Dividing the budget avoids computing bytes * copies before it is known to fit in 64 bits.
    // With 100 left and 30 bytes per copy the quotient is 3, so three copies pass (90 bytes) and a
    // fourth throws.
    if (copies > budget / bytes) throw SlideError::limitExceeded("ODP表示文字の展開予算");
    textBytes += bytes * copies;
}

TextBody ODPPageParser::text(const MarkupNode& node) {
    TextBody body;
    for (const MarkupNode::Pointer& child : node.children()) {
        if (isParagraph(*child)) {
            body.paragraphs.push_back(paragraph(*child));
        } else if (is(*child, ODFNS::text, "list")) {
            warn(SlideWarning::Code::uninterpretedFormatting, "list", "listの箇条書き書式を保持します");
            // List structure is flattened: paragraphs from nested levels come out as siblings, in
            // the order descendants() gives them, with nothing marking their depth.
            for (const MarkupNode::Pointer& item : child->descendants("p", ODFNS::text)) {
                body.paragraphs.push_back(paragraph(*item));
            }
        } else {
            warn(SlideWarning::Code::unsupportedContent, child->name(), "未対応テキスト内容を原本に保持します");
        }
    }
    return body;
}

// The paragraph's own character style is the base that visit() hands to every run, and spans then
// override parts of it. Alignment is read separately because it belongs to the paragraph and not
// to its runs; a word missing from the alignments table leaves the default in place.
Paragraph ODPPageParser::paragraph(const MarkupNode& node) {
    Paragraph result;
    const TextStyle base = textStyle(node);
    // Counts this paragraph's bytes only and is passed by reference through the whole recursion,
    // so nested spans and links add to the same figure.
    std::int64_t paragraphBytes = 0;
    visit(node, base, std::nullopt, result, paragraphBytes);
    const auto properties = styles_.direct(odf(node, ODFNS::text, "style-name"), "paragraph");
    if (const auto align = property(properties, ODFNS::fo, "text-align")) {
        for (const auto& [word, alignment] : alignments) {
            if (word == *align) result.style.alignment = alignment;
        }
    }
    return result;
}

// Walks mixed content depth first, so runs come out in reading order. Style and link travel down
// as arguments and are never written back, which means that a sibling after a span or link sees
// the enclosing values again.
void ODPPageParser::visit(const MarkupNode& node, const TextStyle& style, const std::optional<Link>& link,
                          Paragraph& paragraph, std::int64_t& paragraphBytes) {
    // Each call makes a separate run with the style and link of the current recursion level. It
    // does not touch the parser-wide budget, so chargeText() has to come first.
    const auto addRun = [&](std::string text) {
        paragraphBytes += static_cast<std::int64_t>(text.size());
        paragraph.runs.push_back(TextRun{std::move(text), style, link, std::nullopt});
    };
    for (const MarkupNode::Content& item : node.content) {
        if (const auto* text = std::get_if<std::string>(&item)) {
            chargeText(static_cast<std::int64_t>(text->size()));
            addRun(*text);
            continue;
        }
        const MarkupNode& child = *std::get<MarkupNode::Pointer>(item);
        // An element from another namespace is skipped whole, including any characters inside it.
        // An unrecognised element in the text namespace, handled by the last branch, still has its
        // characters read.
        if (child.namespaceURI() != ODFNS::text) {
            warn(SlideWarning::Code::unsupportedContent, child.name(), "未知inlineを原本に保持します");
        } else if (child.name() == "s") {
            // Without text:c the element stands for one space. A written count must lie between 1
            // and maxPartBytes, so text:c="3" yields one run of three spaces, while "0" or a
            // non-number throws.
            std::int64_t count = 1;
            if (const auto written = odf(child, ODFNS::text, "c")) {
                const auto parsed = Platform::parseInt64(*written);
                if (!parsed || *parsed <= 0 || *parsed > options_.limits.maxPartBytes) {
                    throw SlideError::limitExceeded("ODPのtext:sの空白数");
                }
                count = *parsed;
            }
            // Bounds this paragraph alone and is written as a subtraction so that adding count to
            // paragraphBytes cannot overflow. chargeText() then applies the document-wide budget,
            // still ahead of the string's allocation.
            if (count > options_.limits.maxPartBytes - paragraphBytes) {
                throw SlideError::limitExceeded("ODP展開文字数");
            }
            chargeText(count);
            addRun(std::string(static_cast<std::size_t>(count), ' '));
        } else if (child.name() == "tab") {
            chargeText(1);
            addRun("\t");
        } else if (child.name() == "line-break") {
            chargeText(1);
            addRun("\n");
        } else if (child.name() == "span") {
            const TextStyle own = textStyle(child);
            // Starts from the enclosing style and replaces just the fields the span sets. In a
            // 24-point paragraph, a span that gives only a colour stays at 24 points.
            TextStyle spanStyle = style;
            if (own.font.family) spanStyle.font.family = own.font.family;
            if (own.font.size) spanStyle.font.size = own.font.size;
            if (own.bold) spanStyle.bold = own.bold;
            if (own.italic) spanStyle.italic = own.italic;
            if (own.color) spanStyle.color = own.color;
            visit(child, spanStyle, link, paragraph, paragraphBytes);
        } else if (child.name() == "a") {
            const auto target = odf(child, ODFNS::xlink, "href");
            if (!target) throw SlideError::corruptedPackage("ODPリンク参照がありません");
            // A leading # marks a target inside the presentation and is dropped, so "#Numbers"
            // links to the slide reference "Numbers". Every other target is kept unchanged as an
            // external link. The new link replaces any enclosing one for the content below it.
            const Link own = target->starts_with('#') ? Link::slide(target->substr(1)) : Link::external(*target);
            visit(child, style, own, paragraph, paragraphBytes);
        } else {
            warn(SlideWarning::Code::unsupportedContent, child.name(), "未対応inlineの表示文字だけを投影します");
            visit(child, style, link, paragraph, paragraphBytes);
        }
    }
}

// Reads only what styles_.direct() returns for the node's own style name, looked up in the
// paragraph or text family according to the element. A property that is not written stays unset,
// which is what lets visit() overlay a span on its surroundings.
TextStyle ODPPageParser::textStyle(const MarkupNode& node) {
    TextStyle style;
    const std::string_view family = isParagraph(node) ? "paragraph" : "text";
    const std::optional<std::string> styleName = odf(node, ODFNS::text, "style-name");
    const auto properties = styles_.direct(styleName, family);
    if (const auto size = property(properties, ODFNS::fo, "font-size")) {
        // A percentage needs a parent size to mean anything, and none is resolved here, so the
        // size stays unset and a warning is raised in place of a wrong number.
        if (size->ends_with('%')) {
            warn(SlideWarning::Code::uninterpretedFormatting, node.name(), "相対font-sizeは未解決です");
        } else {
            const double points = ODF::length(*size);
            // Written as a negated comparison so that NaN is rejected along with zero and negative
            // sizes.
            if (!(points > 0)) throw SlideError::corruptedPackage("不正なODP文字サイズ");
            style.font.size = points;
        }
    }
    if (const auto fontFamily = property(properties, ODFNS::fo, "font-family")) style.font.family = *fontFamily;
    if (const auto weight = property(properties, ODFNS::fo, "font-weight")) {
        if (*weight == "bold") style.bold = true;
        if (*weight == "normal") style.bold = false;
    }
    if (const auto slant = property(properties, ODFNS::fo, "font-style")) {
        if (*slant == "italic") style.italic = true;
        if (*slant == "normal") style.italic = false;
    }
    if (const auto written = property(properties, ODFNS::fo, "color")) style.color = color(*written);
    if (const auto language = property(properties, ODFNS::fo, "language")) style.language = *language;
    // Raised for any node that names a style, even when every property in it was understood,
    // because the style reference itself has no place in TextStyle.
    if (styleName) {
        warn(SlideWarning::Code::uninterpretedFormatting, node.name(), "文字style参照は原本とstyle索引に保持します");
    }
    return style;
}

// Accepts exactly # and six hex digits; names and short forms throw. Letters are raised to upper
// case, so "#00aa00" becomes "00AA00" and both spellings give the same colour. The length test
// comes first, which keeps front() off an empty view.
Color ODPPageParser::color(std::string_view text) {
    if (text.size() != 7 || text.front() != '#' || !std::all_of(text.begin() + 1, text.end(), isHexDigit)) {
        throw SlideError::corruptedPackage("不正なODP色");
    }
    std::string hex(text.substr(1));
    // Lower and upper case ASCII letters differ by 32. Digits and letters already in upper case
    // pass through.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 32 : c; });
    return Color::rgb(std::move(hex));
}

// Fill::none() means the style explicitly asks for no fill, while nullopt means that nothing
// usable was found: no draw:fill, a kind other than none or solid, or solid without a colour.
std::optional<Fill> ODPPageParser::fill(const ODPStyleIndex::Properties& properties) {
    const auto kind = property(properties, ODFNS::draw, "fill");
    if (!kind) return std::nullopt;
    if (*kind == "none") return Fill::none();
    if (*kind == "solid") {
        if (const auto written = property(properties, ODFNS::draw, "fill-color")) return Fill::solid(color(*written));
    }
    return std::nullopt;
}

// The result is always between 1 and maxTableCells, with 1 for a missing attribute. Callers rely
// on that range when they subtract it from a budget or cast it to size_t.
std::int64_t ODPPageParser::repeated(const MarkupNode& node, std::string_view attribute) const {
    const std::int64_t budget = options_.limits.maxTableCells;
    if (budget < 1) throw SlideError::limitExceeded("ODP table予算");
    const auto written = odf(node, ODFNS::table, attribute);
    if (!written) return 1;
    const auto count = Platform::parseInt64(*written);
    if (!count || *count <= 0 || *count > budget) throw SlideError::limitExceeded("ODP table反復");
    return *count;
}

// Unlike the character and fill readers, this uses resolve(), so a size may come from beyond the
// element's direct style. Zero is accepted and negative lengths throw. A missing size becomes 0
// with a warning, which keeps the width and height lists in step with the columns and rows.
double ODPPageParser::dimension(const MarkupNode& node, std::string_view family, const std::string& name) {
    const ODPResolvedStyle resolved =
        styles_.resolve(odf(node, ODFNS::table, "style-name"), family, "content.xml", std::nullopt, {});
    if (const auto written = property(resolved.properties, ODFNS::style, name)) {
        const double points = ODF::length(*written);
        if (points < 0) throw SlideError::corruptedPackage("負のODP表寸法");
        return points;
    }
    warn(SlideWarning::Code::uninterpretedFormatting, node.name(), "表の" + name + "は未解決で0として投影します");
    return 0;
}

TableCell ODPPageParser::cell(const MarkupNode& node) {
    TableCell result;
    result.text = text(node);
    result.isMergeContinuation = is(node, ODFNS::table, "covered-table-cell");
    // Leaves the target at its default when the attribute is absent, and otherwise demands a whole
    // number from 1 to maxTableCells.
    const auto span = [&](std::string_view attribute, std::int64_t& target) {
        const auto written = odf(node, ODFNS::table, attribute);
        if (!written) return;
        const auto value = Platform::parseInt64(*written);
        if (!value || *value < 1 || *value > options_.limits.maxTableCells) {
            throw SlideError::corruptedPackage("ODPの表の結合範囲");
        }
        target = *value;
    };
    span("number-rows-spanned", result.rowSpan);
    span("number-columns-spanned", result.columnSpan);
    if (const auto formula = odf(node, ODFNS::table, "formula")) result.formula = *formula;
    if (const auto type = odf(node, ODFNS::office, "value-type")) {
        const auto known = std::find_if(valueAttributes.begin(), valueAttributes.end(),
                                        [&](const auto& entry) { return entry.first == *type; });
        // The lexical value is kept as written, beside the displayed text: a float cell can show
        // "1.50" while its value attribute says "1.5". For an unknown type no attribute is looked
        // up and the type name alone is stored.
        std::optional<std::string> lexical;
        if (known != valueAttributes.end()) lexical = odf(node, ODFNS::office, known->second);
        const auto currency = odf(node, ODFNS::office, "currency");
        result.value = TableCellValue{*type, lexical ? std::optional<CanonicalText>(*lexical) : std::nullopt,
                                      currency ? std::optional<CanonicalText>(*currency) : std::nullopt};
        if (known == valueAttributes.end()) {
            // A string cell without string-value draws no warning, since its displayed paragraphs
            // already carry the content. Other known types do warn, because their typed value
            // cannot be recovered.
            warn(SlideWarning::Code::unsupportedContent, node.name(), "未知のセル型を字句値として保持します");
        } else if (*type != "string" && !lexical) {
            warn(SlideWarning::Code::unsupportedContent, node.name(), "型付きセルのキャッシュがありません");
        }
    }
    if (result.formula) {
        warn(SlideWarning::Code::unsupportedContent, node.name(), "式とキャッシュを読みます。式は再計算しません");
    }
    result.fill = fill(styles_.direct(odf(node, ODFNS::table, "style-name"), "table-cell"));
    return result;
}

// Adds one row element's expanded cells to a running total without building any. It must count the
// same children with the same repeats as the loop in table(), or the plan and the expansion would
// disagree.
std::int64_t ODPPageParser::plannedCells(const MarkupNode& row, std::int64_t used) const {
    const std::int64_t budget = options_.limits.maxTableCells;
    std::int64_t perRow = 0;
    for (const MarkupNode::Pointer& child : row.children()) {
        if (!is(*child, ODFNS::table, "table-cell") && !is(*child, ODFNS::table, "covered-table-cell")) continue;
        const std::int64_t count = repeated(*child, "number-columns-repeated");
        if (budget - perRow < count) throw SlideError::limitExceeded("ODP tableセル数");
        perRow += count;
    }
    const std::int64_t count = repeated(row, "number-rows-repeated");
    // A row without cells is refused first, which also protects the division. With a budget of
    // 100, 40 used and 7 cells per row, the quotient is 8: eight repeats pass and return 96, nine
    // throw.
    if (perRow == 0 || (budget - used) / perRow < count) throw SlideError::limitExceeded("ODP table反復展開予算");
    return used + count * perRow;
}

// Works in three passes: collect columns and rows, count all cells, then expand. The result is
// rectangular, with one width per column and one height per row.
Table ODPPageParser::table(const MarkupNode& node) {
    Table result;
    const std::int64_t budget = options_.limits.maxTableCells;
    bool declaredColumns = false;
    std::vector<MarkupNode::Pointer> rowElements;
    for (const MarkupNode::Pointer& child : node.children()) {
        if (is(*child, ODFNS::table, "table-column")) {
            declaredColumns = true;
            const std::int64_t count = repeated(*child, "number-columns-repeated");
            // Read once per column element, so a repeated column with no usable width warns once
            // and not once per copy.
            const double width = dimension(*child, "table-column", "column-width");
            if (budget - static_cast<std::int64_t>(result.columnWidths.size()) < count) {
                throw SlideError::limitExceeded("ODP table列数");
            }
            result.columnWidths.insert(result.columnWidths.end(), static_cast<std::size_t>(count), width);
        } else if (is(*child, ODFNS::table, "table-row")) {
            rowElements.push_back(child);
        } else if (is(*child, ODFNS::table, "table-header-rows") || is(*child, ODFNS::table, "table-rows") ||
                   is(*child, ODFNS::table, "table-row-group")) {
            // Rows inside header or group wrappers join the same list as direct rows, in document
            // order, and lose their grouping.
            for (MarkupNode::Pointer& row : child->descendants("table-row", ODFNS::table)) {
                rowElements.push_back(std::move(row));
            }
        }
    }
    // A later row must not find the budget spent only after earlier rows were
    // expanded: the whole table's cells are counted before any is built.
    std::int64_t planned = tableCells;
    // Starts from tableCells, so cells of tables already read by this parser count too. Only the
    // throw matters here; the final total is not stored.
    for (const MarkupNode::Pointer& row : rowElements) planned = plannedCells(*row, planned);
    for (const MarkupNode::Pointer& row : rowElements) {
        // Marks the total before the row so that the difference afterwards covers every cell,
        // including column copies. A 5-byte cell repeated over 4 columns costs 20; if that row
        // repeats 3 times, chargeCopies() adds 40 for the two further rows.
        const std::int64_t rowTextStart = textBytes;
        std::vector<TableCell> cells;
        for (const MarkupNode::Pointer& child : row->children()) {
            if (!is(*child, ODFNS::table, "table-cell") && !is(*child, ODFNS::table, "covered-table-cell")) continue;
            const std::int64_t count = repeated(*child, "number-columns-repeated");
            if (budget - static_cast<std::int64_t>(cells.size()) < count) {
                throw SlideError::limitExceeded("ODP tableセル数");
            }
            const std::int64_t cellTextStart = textBytes;
            TableCell read = cell(*child);
            // Every copy holds the cell's text again: charge it before copying.
            chargeCopies(textBytes - cellTextStart, count - 1);
            cells.insert(cells.end(), static_cast<std::size_t>(count), read);
        }
        const std::int64_t count = repeated(*row, "number-rows-repeated");
        const auto perRow = static_cast<std::int64_t>(cells.size());
        // perRow is tested before it divides. tableCells grows only after this check, and the row
        // copies are made only after their text has been charged.
        if (perRow == 0 || (budget - tableCells) / perRow < count) {
            throw SlideError::limitExceeded("ODP table反復展開予算");
        }
        tableCells += count * perRow;
        chargeCopies(textBytes - rowTextStart, count - 1);
        const double height = dimension(*row, "table-row", "row-height");
        result.rows.insert(result.rows.end(), static_cast<std::size_t>(count), cells);
        result.rowHeights.insert(result.rowHeights.end(), static_cast<std::size_t>(count), height);
    }
    // The emptiness test must come first, because the lambda calls front() on the rows. Every row
    // is compared with the first one after column repeats are expanded.
    if (result.rows.empty() || std::any_of(result.rows.begin(), result.rows.end(), [&](const auto& cells) {
            return cells.size() != result.rows.front().size();
        })) {
        throw SlideError::corruptedPackage("空または非矩形ODP table");
    }
    // With no column elements the width count is taken from the cells, so the check below always
    // holds. Declared columns must match exactly: three columns over rows of two cells throw.
    if (!declaredColumns) {
        result.columnWidths.assign(result.rows.front().size(), 0);
        warn(SlideWarning::Code::uninterpretedFormatting, node.name(), "列幅を解決できない表を0幅として投影します");
    }
    if (result.columnWidths.size() != result.rows.front().size()) {
        throw SlideError::corruptedPackage("ODP table列宣言とセル数が不一致");
    }
    if (const auto styleName = odf(node, ODFNS::table, "style-name")) result.styleID = *styleName;
    return result;
}

}  // namespace SlideODP
