#include <SlidePPTX/PPTXXML.hpp>

#include <cmath>
#include <string>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ModelValidation.hpp>

#include "FieldIdentifier.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX::PPTXXML {

using namespace SlideCore;

namespace {

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

// One spacing element (a:lnSpc, a:spcBef, a:spcAft) or nothing.
std::string spacing(const std::optional<TextSpacing>& value, std::string_view tag) {
    if (!value) return {};
    const bool percentage = std::holds_alternative<TextSpacing::Percentage>(value->payload);
    const double number = percentage ? std::get<TextSpacing::Percentage>(value->payload).value * 100000
                                     : std::get<TextSpacing::Points>(value->payload).value * 100;
    if (!(number >= 0 && number <= 2147483647.0)) throw SlideError::invalidModel("間隔が範囲外です");
    return XMLElement("a:" + std::string(tag))
        .with(XMLElement(percentage ? "a:spcPct" : "a:spcPts").attr("val", decimal(roundedHalfAway(number))).empty());
}

std::string bullet(const Bullet& bullet) {
    if (const auto* numbered = std::get_if<Bullet::Numbered>(&bullet.payload)) {
        return XMLElement("a:buAutoNum")
            .attr("type", numbered->scheme.str())
            .attr("startAt", decimal(numbered->start))
            .empty();
    }
    if (const auto* character = std::get_if<Bullet::Character>(&bullet.payload)) {
        return XMLElement("a:buChar").attr("char", character->text.str()).empty();
    }
    return XMLElement("a:buNone").empty();
}

std::string textRun(std::string_view rPr, std::string_view text) {
    return XMLElement("a:r").with(std::string(rPr) + XMLElement("a:t").with(escapeXML(text)));
}

std::string field(const TextRun& run, const TextField& field, const std::string& rPr) {
    ModelValidation::string(field.id.str());
    ModelValidation::string(field.type.str());
    if (!isFieldIdentifier(field.id.str()) || field.type.empty() || field.cachedText.str() != run.text.str()) {
        throw SlideError::unsafeEdit("不正なfieldまたはrunとキャッシュが不一致です");
    }
    std::string content = rPr;
    if (field.paragraphStyle) {
        content += paragraphProperties(field.paragraphStyle->paragraph, field.paragraphStyle->text);
    }
    content += XMLElement("a:t").with(escapeXML(run.text.str()));
    return XMLElement("a:fld").attr("id", field.id.str()).attr("type", field.type.str()).with(content);
}

std::string run(const TextRun& run, const Relationship& relationship) {
    std::optional<std::string> linkID;
    bool internal = false;
    if (run.link) {
        linkID = relationship(*run.link);
        internal = std::holds_alternative<Link::Slide>(run.link->payload);
    }
    const std::string rPr = textStyle(run.style, "rPr", linkID, internal);
    if (run.field) return field(run, *run.field, rPr);

    // Each line feed becomes an a:br carrying the run's properties.
    const std::string_view text = run.text.str();
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        out += textRun(rPr, text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += XMLElement("a:br").with(rPr);
        start = end + 1;
    }
    return out;
}

std::string cell(const TableCell& cell, const Relationship& relationship) {
    if (cell.borders || cell.value || cell.formula) {
        throw SlideError::unsafeEdit("個別罫線・型付きセル値・式の新規保存は未対応です");
    }
    XMLElement tc("a:tc");
    if (cell.rowSpan >= 2) tc.attr("rowSpan", decimal(cell.rowSpan));
    if (cell.columnSpan >= 2) tc.attr("gridSpan", decimal(cell.columnSpan));
    if (cell.isMergeContinuation) tc.attr("hMerge", "1");

    XMLElement tcPr("a:tcPr");
    if (cell.insets) {
        tcPr.attr("marL", emu(cell.insets->left))
            .attr("marR", emu(cell.insets->right))
            .attr("marT", emu(cell.insets->top))
            .attr("marB", emu(cell.insets->bottom));
    }
    std::string properties;
    if (cell.border) {
        for (const char* side : {"lnL", "lnR", "lnT", "lnB"}) properties += line(cell.border, side);
    }
    properties += fill(cell.fill);
    return tc.with(text(cell.text, false, relationship) + tcPr.with(properties));
}

}  // namespace

std::string textStyle(const TextStyle& style, std::string_view tag, const std::optional<std::string>& linkID,
                      bool internalLink) {
    XMLElement element("a:" + std::string(tag));
    if (style.font.size) element.attr("sz", decimal(roundedHalfAway(*style.font.size * 100)));
    if (style.bold) element.attr("b", *style.bold ? "1" : "0");
    if (style.italic) element.attr("i", *style.italic ? "1" : "0");
    if (style.underline) element.attr("u", *style.underline ? "sng" : "none");
    if (style.language) element.attr("lang", style.language->str());

    std::string content;
    if (style.color) content += XMLElement("a:solidFill").with(color(*style.color));
    if (style.font.family) content += XMLElement("a:latin").attr("typeface", style.font.family->str()).empty();
    if (style.font.eastAsianFamily) {
        content += XMLElement("a:ea").attr("typeface", style.font.eastAsianFamily->str()).empty();
    }
    if (style.font.complexScriptFamily) {
        content += XMLElement("a:cs").attr("typeface", style.font.complexScriptFamily->str()).empty();
    }
    if (linkID) {
        XMLElement link("a:hlinkClick");
        link.attr("r:id", *linkID);
        if (internalLink) link.attr("action", "ppaction://hlinksldjump");
        content += link.empty();
    }
    return element.with(content);
}

std::string paragraphProperties(const ParagraphStyle& style, const TextStyle& defaultTextStyle) {
    ModelValidation::paragraphStyle(style);
    ModelValidation::style(defaultTextStyle, false);
    XMLElement element("a:pPr");
    if (style.alignment) element.attr("algn", toString(*style.alignment));
    if (style.level) element.attr("lvl", decimal(*style.level));
    if (style.leftMargin) element.attr("marL", emu(*style.leftMargin));
    if (style.indent) element.attr("indent", emu(*style.indent));

    std::string content = spacing(style.effectiveLineSpacing(), "lnSpc");
    content += spacing(style.effectiveSpaceBefore(), "spcBef");
    content += spacing(style.effectiveSpaceAfter(), "spcAft");
    if (style.bullet) content += bullet(*style.bullet);
    content += textStyle(defaultTextStyle, "defRPr");
    return element.with(content);
}

std::string paragraph(const Paragraph& paragraph, const Relationship& relationship) {
    std::string content = paragraphProperties(paragraph.style, paragraph.defaultTextStyle);
    for (const TextRun& item : paragraph.runs) content += run(item, relationship);
    content += textStyle(paragraph.endTextStyle, "endParaRPr");
    return XMLElement("a:p").with(content);
}

std::string text(const TextBody& body, bool p, const Relationship& relationship) {
    if (body.listStyle) throw SlideError::unsafeEdit("リスト既定書式の書換えは未対応です");
    XMLElement bodyPr("a:bodyPr");
    if (body.insets) {
        bodyPr.attr("lIns", emu(body.insets->left))
            .attr("tIns", emu(body.insets->top))
            .attr("rIns", emu(body.insets->right))
            .attr("bIns", emu(body.insets->bottom));
    }
    if (body.verticalAlignment) bodyPr.attr("anchor", toString(*body.verticalAlignment));
    if (body.wrap) bodyPr.attr("wrap", *body.wrap ? "square" : "none");

    std::string content = bodyPr.empty() + XMLElement("a:lstStyle").empty();
    if (body.paragraphs.empty()) {
        content += PPTXXML::paragraph(Paragraph{}, relationship);
    } else {
        for (const Paragraph& item : body.paragraphs) content += PPTXXML::paragraph(item, relationship);
    }
    return XMLElement(p ? "p:txBody" : "a:txBody").with(content);
}

std::string table(const Table& table, const Relationship& relationship) {
    std::string grid;
    for (const double width : table.columnWidths) grid += XMLElement("a:gridCol").attr("w", emu(width)).empty();
    std::string rows;
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const double height = index < table.rowHeights.size() ? table.rowHeights[index] : 0;
        std::string cells;
        for (const TableCell& item : table.rows[index]) cells += cell(item, relationship);
        rows += XMLElement("a:tr").attr("h", emu(height)).with(cells);
    }
    const std::string properties =
        table.styleID ? XMLElement("a:tableStyleId").with(escapeXML(table.styleID->str())) : std::string();
    return XMLElement("a:tbl").with(XMLElement("a:tblPr").with(properties) + XMLElement("a:tblGrid").with(grid) + rows);
}

}  // namespace SlidePPTX::PPTXXML
