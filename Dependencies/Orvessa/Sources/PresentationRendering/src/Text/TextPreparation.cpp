#include "Orvessa/PresentationRendering/TextPreparation.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "FontKey.hpp"
#include "Orvessa/PresentationRendering/FontResolver.hpp"
#include "Orvessa/PresentationRendering/OfficeFontMetrics.hpp"
#include "Orvessa/PresentationRendering/TextFrame.hpp"
#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering {

namespace {

using PresentationModel::LayoutParagraph;
using PresentationModel::LayoutRun;
using PresentationModel::LayoutSpacing;
using PresentationModel::LayoutText;

// Every layout here is this tall: nothing is ever left out for lack of height.
constexpr double layoutHeight = 1'000'000;
constexpr double metricsTolerance = 0.001;
constexpr double multipleTolerance = 1e-6;

namespace Message {
constexpr const char* emptyParagraph =
    "空段落の文字書式が未指定のため、直前の書式またはCore Textの既定書式で行高を近似します。";
constexpr const char* endFormat =
    "非空段落の終端書式は保持しています。可視最終文字と異なる終端字体・字号・書式の行配置への影響は未対応のため、"
    "可視文字の指標で近似します。";
constexpr const char* zeroSpacing = "0の行送りはCore Textの自然行高で近似します。指定値はレイアウトに保持しています。";
constexpr const char* pointAdjustment =
    "ポイント指定の行高補正に有効な行範囲・leadingを取得できないため、Core Textの行送りで近似します。";
constexpr const char* noFont = "実フォントの行高指標を取得できないため、Core Textの行送りで近似します。";
constexpr const char* multipleBoundary =
    "割合の倍率境界を実フォントのCore Text行高比で近似します。PowerPointのベースライン配分と差が残る場合があります。";
constexpr const char* multipleBoundaryNoRatio =
    "割合の倍率境界で有効なCore Text行高比を取得できないため、Core Textの行送りで近似します。";
constexpr const char* multipleBoundaryMixed =
    "字体・文字サイズ・空行を伴う割合の倍率境界は未対応のため、Core Textの行送りで近似します。";
constexpr const char* metricsChange =
    "行境界で字体の行高指標・文字サイズが変わるため、実フォントの前行descentと次行ascentで行送りを近似します。"
    "PowerPointの行配置と差が残る場合があります。";
constexpr const char* breakFormat =
    "可視文字と異なる改行書式が行高を変える境界は未検証のため、Core Textの行送りで近似します。";
constexpr const char* notFinite = "行高補正が有限値ではないため、Core Textの行送りで近似します。";
}  // namespace Message

struct ParagraphRecord {
    TextRange range;
    const LayoutParagraph* paragraph;
    /// The largest font sizes on the first and last line when laid out alone.
    double firstSize = 0;
    double lastSize = 0;
};

struct LineFacts {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    std::optional<std::size_t> record;
    std::optional<OfficeLineMetrics> office;
    bool visibleText = false;
    bool breakFormat = false;
};

// What the line pass and the pair pass set on one line: its paragraph's style,
// with the advance's correction and the line's Office line when they have one.
struct LineStyle {
    TextRange range;
    /// The line's paragraph record.
    std::size_t record = 0;
    std::optional<double> adjustment{};
    std::optional<OfficeLineMetrics> box{};
};

double sum(const OfficeLineMetrics& m) {
    return m.ascent + m.descent + m.leading;
}

bool close(double a, double b) {
    return std::fabs(a - b) < metricsTolerance;
}

bool close(const OfficeLineMetrics& a, const OfficeLineMetrics& b) {
    return close(a.ascent, b.ascent) && close(a.descent, b.descent) && close(a.leading, b.leading);
}

std::optional<double> pointSpacing(const LayoutParagraph& paragraph) {
    if (!paragraph.lineSpacingValue) return std::nullopt;
    if (const auto* points = std::get_if<LayoutSpacing::Points>(&paragraph.lineSpacingValue->value)) {
        return points->value;
    }
    return std::nullopt;
}

// The line height multiple of a paragraph; absent for exact point spacing.
std::optional<double> lineMultiple(const LayoutParagraph& paragraph) {
    if (!paragraph.lineSpacingValue) return paragraph.lineSpacing;
    if (const auto* percentage = std::get_if<LayoutSpacing::Percentage>(&paragraph.lineSpacingValue->value)) {
        return percentage->value;
    }
    return std::nullopt;
}

double spacingValue(const LayoutSpacing& value) {
    return std::visit([](const auto& spacing) { return spacing.value; }, value.value);
}

class TextPreparation {
public:
    TextPreparation(const LayoutText& text, double width, const std::string& id)
        : text_(text),
          id_(id),
          layoutWidth_(text.wrap ? std::max(width - text.left - text.right, 1.0) : layoutHeight) {}

    PreparedText run() {
        for (std::size_t i = 0; i < text_.paragraphs.size(); ++i) appendParagraph(i);
        if (result_.empty()) return {std::move(result_), std::move(notices_), {}};
        // Shaped once: the paragraphs alone, the whole text and every later
        // measuring and drawing of it set these same shaped paragraphs in lines.
        setParagraphStyles([](const ParagraphRecord&) { return std::pair{0.0, 0.0}; });
        ShapedText shaped(result_);
        measureParagraphs(shaped);
        setParagraphStyles([](const ParagraphRecord& record) { return std::pair{record.firstSize, record.lastSize}; });
        TextFrame frame = TextFrame::layout(result_, shaped, layoutWidth_, layoutHeight);
        std::vector<LineFacts> facts = linePass(frame);
        pairPass(frame, facts);
        applyLineStyles();
        return {std::move(result_), std::move(notices_), std::move(shaped)};
    }

private:
    void notice(const std::string& message) { notices_.push_back({id_, message}); }

    void noticeOnce(const std::string& message) {
        RenderNotice candidate{id_, message};
        if (std::ranges::find(notices_, candidate) == notices_.end()) notices_.push_back(std::move(candidate));
    }

    // --- Building the text ---

    void appendRun(const LayoutRun& run) {
        for (ResolvedFontSpan& span : resolver_.spans(run)) {
            if (span.notice) noticeOnce(*span.notice);
            FontTraits faces = span.font.traits();
            TextAttributes attributes{
                .font = span.font,
                .color = run.color,
                .language = run.language,
                .underline = run.underline,
                .paragraphStyle = std::nullopt,
                .syntheticTraits = {.bold = run.bold && !faces.bold, .italic = run.italic && !faces.italic}};
            // A line break takes the font of the character before it (once), so
            // a break inside fallback text does not change the line's height.
            for (std::u16string_view character : UnicodeText::characters(span.text)) {
                TextAttributes piece = attributes;
                if (!UnicodeText::isLineBreak(character)) {
                    remembered_ = span.font;
                } else if (remembered_) {
                    piece.font = *remembered_;
                    remembered_.reset();
                }
                result_.append(character, piece);
            }
        }
    }

    void appendLineFeedLikeLast() {
        TextAttributes attributes = result_.empty() ? TextAttributes{} : result_.attributesAt(result_.length() - 1);
        result_.append(u"\n", attributes);
    }

    void appendEndMark(LayoutRun run) {
        run.text = "\n";
        run.underline = false;
        appendRun(run);
    }

    bool endsWithLineFeed() const { return !result_.empty() && result_.string().back() == u'\n'; }

    void appendParagraph(std::size_t index) {
        const LayoutParagraph& paragraph = text_.paragraphs[index];
        bool last = index + 1 == text_.paragraphs.size();
        remembered_.reset();
        std::size_t start = result_.length();
        for (const LayoutRun& run : paragraph.runs) appendRun(run);
        if (result_.length() == start) {
            const LayoutRun* mark =
                paragraph.endRun ? &*paragraph.endRun : (paragraph.runs.empty() ? nullptr : &paragraph.runs.back());
            if (mark) {
                appendEndMark(*mark);
            } else {
                appendLineFeedLikeLast();
                notice(Message::emptyParagraph);
            }
        } else if (!endsWithLineFeed()) {
            if (paragraph.endRun) compareEndFormat(paragraph);
            if (!last) appendLineFeedLikeLast();
        } else if (paragraph.endRun) {
            appendEndMark(*paragraph.endRun);
        } else {
            appendLineFeedLikeLast();
        }
        TextRange range{start, result_.length() - start};
        if (range.length == 0) return;
        records_.push_back({range, &paragraph});
        if (paragraph.lineSpacingValue && spacingValue(*paragraph.lineSpacingValue) == 0) notice(Message::zeroSpacing);
    }

    // Every paragraph's style, with the first and last heights `heights` gives its record.
    template <class Heights>
    void setParagraphStyles(const Heights& heights) {
        std::vector<std::pair<TextRange, ParagraphStyle>> changes;
        changes.reserve(records_.size());
        for (const ParagraphRecord& record : records_) {
            auto [first, last] = heights(record);
            changes.emplace_back(record.range,
                                 paragraphStyle(*record.paragraph, text_.wrap, first, last, std::nullopt));
        }
        result_.setParagraphStyles(changes);
    }

    // The largest font sizes on each paragraph's first and last line, the
    // paragraph laid out alone at its plain style.
    void measureParagraphs(const ShapedText& shaped) {
        for (ParagraphRecord& record : records_) {
            TextFrame frame = TextFrame::layout(result_, shaped, record.range, layoutWidth_, layoutHeight);
            const auto& lines = frame.lines();
            record.firstSize = largestFontSize(lines.empty() ? nullptr : &lines.front());
            record.lastSize = largestFontSize(lines.empty() ? nullptr : &lines.back());
        }
    }

    // The end mark's formatting is kept in the layout but not applied to a
    // paragraph with text; say so when it differs from the last visible run's.
    void compareEndFormat(const LayoutParagraph& paragraph) {
        auto lastRun = std::ranges::find_if(paragraph.runs.rbegin(), paragraph.runs.rend(),
                                            [](const LayoutRun& run) { return !run.text.empty(); });
        if (lastRun == paragraph.runs.rend()) return;
        LayoutRun endRun = *paragraph.endRun;
        endRun.text = lastRun->text;
        endRun.underline = false;
        std::vector<ResolvedFontSpan> visible = resolver_.spans(*lastRun);
        std::vector<ResolvedFontSpan> end = resolver_.spans(endRun);
        if (visible.empty() || end.empty()) return;
        if (!FontResolver::sameFont(visible.back().font, end.back().font)) noticeOnce(Message::endFormat);
    }

    // --- Measuring lines ---

    // The line the font takes at single spacing, from its Office metrics.
    const OfficeFontMetrics& metrics(const Font& font) {
        // A stand-in measures as the face it stands in for, so the two are kept apart.
        std::string key = fontKey(font.postScriptName(), font.pointSize()) + "|" + font.standsInFor();
        auto found = metrics_.find(key);
        if (found == metrics_.end()) {
            OfficeFontMetrics office = officeMetrics(font);
            if (const OfficeLineMetrics* face = office.known()) office = {singleSpacedLine(*face, font.pointSize())};
            found = metrics_.emplace(key, std::move(office)).first;
        }
        return found->second;
    }

    std::optional<std::size_t> recordOf(const TextLine& line, std::size_t& cursor) const {
        if (records_.empty()) return std::nullopt;
        std::size_t first = line.range.location;
        while (cursor + 1 < records_.size() && first >= records_[cursor].range.end()) ++cursor;
        const TextRange& range = records_[cursor].range;
        if (first >= range.location && first < range.end()) return cursor;
        return std::nullopt;
    }

    bool validRange(const TextRange& range) const { return range.length > 0 && range.end() <= result_.length(); }

    std::vector<LineFacts> linePass(const TextFrame& frame) {
        const auto& lines = frame.lines();
        std::vector<LineFacts> facts(lines.size());
        std::size_t cursor = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const TextLine& line = lines[k];
            LineFacts& fact = facts[k];
            fact.ascent = line.ascent;
            fact.descent = line.descent;
            fact.leading = line.leading;
            fact.record = recordOf(line, cursor);
            const ParagraphRecord* record = fact.record ? &records_[*fact.record] : nullptr;
            if (record && pointSpacing(*record->paragraph)) {
                adjustPointSpacedLine(line, *fact.record, *pointSpacing(*record->paragraph), k + 1 == lines.size());
                continue;
            }
            measureOfficeMetrics(line, fact);
            if (record && fact.office) placeByEndMark(*fact.record, *fact.office);
            // The line is set in its Office line, so the first baseline and the
            // text's height are where Office puts them, not where the face's own metrics would.
            if (record && fact.office && validRange(line.range)) lineStyle(line, *fact.record).box = fact.office;
        }
        return facts;
    }

    // Office puts the baseline inside a single-spaced line where the face of
    // the paragraph's end mark puts it, whatever the faces of the text: a
    // Korean title whose mark is in the theme's Latin face sits as high as a
    // Latin one. The line keeps its height.
    void placeByEndMark(std::size_t record, OfficeLineMetrics& box) {
        const std::optional<double> share = endMarkAscentShare(record);
        if (!share) return;
        const double height = box.ascent + box.descent;
        box.ascent = height * *share;
        box.descent = height - box.ascent;
    }

    // The part of a single-spaced line above the baseline in the end mark's face.
    std::optional<double> endMarkAscentShare(std::size_t record) {
        auto found = endMarkShares_.find(record);
        if (found != endMarkShares_.end()) return found->second;
        std::optional<double> share;
        if (const auto& endRun = records_[record].paragraph->endRun) {
            LayoutRun mark = *endRun;
            mark.text = std::string(1, 'x');  // the mark is set in the run's Latin face
            std::vector<ResolvedFontSpan> spans = resolver_.spans(mark);
            const OfficeLineMetrics* face = spans.empty() ? nullptr : metrics(spans.front().font).known();
            if (face && face->ascent + face->descent > 0) share = face->ascent / (face->ascent + face->descent);
        }
        return endMarkShares_.emplace(record, share).first->second;
    }

    LineStyle& lineStyle(const TextLine& line, std::size_t record) {
        return lineStyles_.try_emplace(line.range.location, LineStyle{line.range, record}).first->second;
    }

    void adjustPointSpacedLine(const TextLine& line, std::size_t record, double points, bool lastLine) {
        if (!(points > 0 && line.leading > 0) || lastLine) return;
        if (validRange(line.range) && std::isfinite(line.leading)) {
            lineStyle(line, record).adjustment = -line.leading;
        } else {
            noticeOnce(Message::pointAdjustment);
        }
    }

    void measureOfficeMetrics(const TextLine& line, LineFacts& fact) {
        bool complete = true;
        OfficeLineMetrics all;
        OfficeLineMetrics text;
        for (const GlyphRun& run : line.runs) {
            if (!run.attributes.font) {
                noticeOnce(Message::noFont);
                complete = false;
                continue;
            }
            const OfficeFontMetrics& office = metrics(*run.attributes.font);
            if (const auto* unavailable = office.unavailable()) {
                noticeOnce(unavailable->message);
                complete = false;
                continue;
            }
            const OfficeLineMetrics& known = *office.known();
            all = {std::max(all.ascent, known.ascent), std::max(all.descent, known.descent),
                   std::max(all.leading, known.leading)};
            TextRange range = run.range;
            if (range.end() > result_.length()) continue;
            bool hasText = false;
            std::u16string_view characters = std::u16string_view(result_.string()).substr(range.location, range.length);
            for (std::u16string_view character : UnicodeText::characters(characters)) {
                if (UnicodeText::isLineBreak(character)) continue;
                hasText = true;
                auto scalars = UnicodeText::scalars(character);
                if (!std::ranges::all_of(scalars, UnicodeText::isWhitespaceOrNewline)) fact.visibleText = true;
            }
            if (hasText) {
                text = {std::max(text.ascent, known.ascent), std::max(text.descent, known.descent),
                        std::max(text.leading, known.leading)};
            }
        }
        if (complete && sum(all) > 0) fact.office = all;
        fact.breakFormat = sum(text) > 0 && (std::fabs(text.ascent - all.ascent) >= metricsTolerance ||
                                             std::fabs(text.descent - all.descent) >= metricsTolerance ||
                                             std::fabs(text.leading - all.leading) >= metricsTolerance);
    }

    // --- Correcting the advance between lines ---

    // The adjustments of both passes, set in one sweep once both have run.
    void applyLineStyles() {
        std::vector<std::pair<TextRange, ParagraphStyle>> changes;
        changes.reserve(lineStyles_.size());
        for (const auto& [location, line] : lineStyles_) {
            const ParagraphRecord& record = records_[line.record];
            ParagraphStyle style =
                paragraphStyle(*record.paragraph, text_.wrap, record.firstSize, record.lastSize, line.adjustment);
            if (line.box) {
                style.lineAscent = line.box->ascent;
                style.lineDescent = line.box->descent;
            }
            changes.emplace_back(line.range, std::move(style));
        }
        result_.setParagraphStyles(changes);
    }

    // From line k's baseline to line k + 1's, paragraph spacing aside, once both
    // are set in their Office lines (as the line pass arranged): k's depth, then
    // k + 1's line at its multiple, less its depth.
    static double boxedAdvance(const OfficeLineMetrics& k, const OfficeLineMetrics& next, double nextMultiple) {
        return k.descent + (next.ascent + next.descent) * nextMultiple - next.descent;
    }

    // The advance Office gives from line A's baseline to line B's; absent where
    // the engine's own spacing stays (with the notice that says why).
    std::optional<double> wantedAdvance(const LineFacts& a, const LineFacts& b, double m1, double m2) {
        bool sameMetrics = close(*a.office, *b.office);
        if (std::fabs(m1 - m2) >= multipleTolerance) {
            bool engineAgrees = close(a.ascent, b.ascent) && close(a.descent, b.descent) && close(a.leading, b.leading);
            if (!(sameMetrics && engineAgrees && a.visibleText && b.visibleText && !a.breakFormat && !b.breakFormat)) {
                noticeOnce(Message::multipleBoundaryMixed);
                return std::nullopt;
            }
            double total = a.ascent + a.descent + a.leading;
            bool usable = std::isfinite(a.ascent) && std::isfinite(a.descent) && std::isfinite(a.leading) &&
                          a.ascent > 0 && a.descent >= 0 && a.leading >= 0 && total > 0;
            if (!usable) {
                noticeOnce(Message::multipleBoundaryNoRatio);
                return std::nullopt;
            }
            double ratio = a.ascent / total;
            noticeOnce(Message::multipleBoundary);
            return (m2 * ratio + m1 * (1 - ratio)) * sum(*a.office);
        }
        if (sameMetrics) return sum(*a.office) * m1;
        if (!a.breakFormat && !b.breakFormat) {
            noticeOnce(Message::metricsChange);
            return (a.office->leading + a.office->descent + b.office->ascent) * m1;
        }
        noticeOnce(Message::breakFormat);
        return std::nullopt;
    }

    void pairPass(const TextFrame& frame, const std::vector<LineFacts>& facts) {
        const auto& lines = frame.lines();
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            const LineFacts& a = facts[k];
            const LineFacts& b = facts[k + 1];
            if (!a.record || !b.record || !a.office || !b.office || !validRange(lines[k + 1].range)) continue;
            const ParagraphRecord& p = records_[*a.record];
            const ParagraphRecord& q = records_[*b.record];
            std::optional<double> m1 = lineMultiple(*p.paragraph);
            std::optional<double> m2 = lineMultiple(*q.paragraph);
            if (!m1 || !m2 || !(*m1 > 0) || !(*m2 > 0)) continue;
            std::optional<double> wanted = wantedAdvance(a, b, *m1, *m2);
            if (!wanted) continue;
            double correction = *wanted - boxedAdvance(*a.office, *b.office, *m2);
            if (!std::isfinite(correction)) {
                noticeOnce(Message::notFinite);
                continue;
            }
            if (validRange(lines[k].range)) lineStyle(lines[k], *a.record).adjustment = correction;
        }
    }

    const LayoutText& text_;
    const std::string& id_;
    double layoutWidth_;
    FontResolver resolver_;
    std::map<std::string, OfficeFontMetrics> metrics_;
    std::vector<RenderNotice> notices_;
    AttributedText result_;
    std::vector<ParagraphRecord> records_;
    // Per paragraph record: where its end mark's face puts the baseline, once looked up.
    std::map<std::size_t, std::optional<double>> endMarkShares_;
    std::optional<Font> remembered_;
    /// What the passes set on single lines, by the line's first index.
    std::map<std::size_t, LineStyle> lineStyles_;
};

}  // namespace

PreparedText prepareText(const LayoutText& text, double width, const std::string& id) {
    return TextPreparation(text, width, id).run();
}

}  // namespace Orvessa::PresentationRendering
