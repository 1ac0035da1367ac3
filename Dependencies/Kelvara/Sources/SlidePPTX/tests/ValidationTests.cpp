// The checks before writing: every case names the one rule it breaks (or
// passes at the rule's edge), applied to an otherwise writable model.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ModelValidation.hpp>

#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;

// A text box with a positive frame. Callers that turn it into a group, table or image clear the
// text, so that a leftover text can't be what gets the model refused; the connector case keeps it
// and is refused for just that.
Element box(std::string id) {
    Element element;
    element.id = std::move(id);
    element.frame = Rect{10, 10, 100, 50};
    element.text = TextBody::fromPlainText("Hello");
    return element;
}

// The starting point for the cases, which must itself pass: a case expecting a refusal proves its
// rule only if nothing else is wrong. The ids matter, since cases that test repeated ids count on
// s1 and e1 being taken.
Presentation writable() {
    Slide slide;
    slide.id = "s1";
    slide.elements = {box("e1")};
    return Presentation(Size{960, 540}, {slide}, Metadata{});
}

// Gives a reference into the model, so a case can edit in place. Nothing checks the indexes: the
// slide and its element must still be there, and the reference must not be kept once either vector
// grows.
Element& firstElement(Presentation& p) {
    return p.slides[0].elements[0];
}
// Needs the element's text, so it can't be called after text.reset(). It also counts on the plain
// text having made a paragraph with a run.
TextRun& firstRun(Presentation& p) {
    return firstElement(p).text->paragraphs[0].runs[0];
}
ParagraphStyle& firstParagraphStyle(Presentation& p) {
    return firstElement(p).text->paragraphs[0].style;
}

// Nests one group more than the number passed, from g0 at the top down to the last level, whose
// group is empty. At the limit, chain(127) is 128 groups deep and passes, while chain(128) is 129
// deep and is refused.
Element chain(int levels) {
    Element top = box("g0");
    top.kind = Element::Kind::group;
    top.text.reset();
    Element* current = &top;
    for (int level = 1; level <= levels; ++level) {
        Element child = box("g" + std::to_string(level));
        child.kind = Element::Kind::group;
        child.text.reset();
        current->children = {child};
        // The assignment above copied the child into the tree, so the walk must go on from that
        // copy; the local child ends with this pass. The vector holding the current group doesn't
        // grow again, so the pointer stays valid.
        current = &current->children[0];
    }
    return top;
}

// One row, with the number of column widths and the number of cells set apart so that they can
// disagree: table(2, 3) has two widths for three cells.
Table table(std::size_t columns, std::size_t cellsPerRow) {
    Table result;
    result.columnWidths.assign(columns, 40);
    result.rowHeights = {20};
    result.rows = {std::vector<TableCell>(cellsPerRow, TableCell::withText("x"))};
    return result;
}

// The change edits a model built anew for the case, so no case sees another's edits. The message
// is compared as a whole, not searched for.
struct Case {
    const char* name;
    std::function<void(Presentation&)> change;
    std::optional<std::string> message;  // none: the model passes
};

// Comparisons with NaN are false, so a check that only asks whether a value is below the minimum
// or above the maximum lets it through. Page width, rotation and font size have a case for it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ModelValidation, RefusesEachBrokenRuleWithItsMessage) {
    // Covers numbers that can't be written at all as well as negative lengths. The upper limit is
    // exclusive: a width of 1e11 is refused and 99999999999.9 passes. A page width of -1 is told
    // apart by its own message, while a frame width of -1 gets this one.
    const std::string dimension = "非有限・範囲外・負の寸法";
    // XML 1.0 allows tab, LF, CR and U+007F but not U+000B or U+FFFE. Bytes that aren't valid
    // UTF-8 get the same message: C3 opens a two-byte sequence that never ends, and ED A0 80
    // encodes the surrogate U+D800.
    const std::string control = "XMLに保存できない制御文字";
    // Limits are tested from both sides where that matters: slide numbers stop at the signed
    // 32-bit range, font sizes 1 and 4000 pass while 0.5 and 4000.5 fail, and level 8 passes while
    // 9 fails.
    const std::vector<Case> cases = {
        {"no slides", [](Presentation& p) { p.slides.clear(); }, std::nullopt},
        {"width 1e11", [](Presentation& p) { p.size.width = 1e11; }, dimension},
        {"width just below 1e11", [](Presentation& p) { p.size.width = 99'999'999'999.9; }, std::nullopt},
        {"width NaN", [](Presentation& p) { p.size.width = nan; }, dimension},
        {"width -1", [](Presentation& p) { p.size.width = -1; }, "スライド寸法は正です"},
        {"first number 2^31-1", [](Presentation& p) { p.firstSlideNumber = 2147483647; }, std::nullopt},
        {"first number 2^31", [](Presentation& p) { p.firstSlideNumber = 2147483648; },
         "最初のスライド番号が範囲外です"},
        {"first number -2^31", [](Presentation& p) { p.firstSlideNumber = -2147483648LL; }, std::nullopt},
        {"title with U+000B", [](Presentation& p) { p.metadata.title = "a\vb"; }, control},
        {"missing theme key", [](Presentation& p) { p.theme.colors.erase("accent3"); },
         "テーマ色 accent3 がありません"},
        {"theme colour with #", [](Presentation& p) { p.theme.colors["dk1"] = "#00000"; }, "RGBは6桁の16進数です"},
        {"theme font with script fonts",
         [](Presentation& p) { p.theme.titleFont.supplementalFamilies["Jpan"] = "Yu Gothic"; }, std::nullopt},
        {"theme font with a 3-letter script",
         [](Presentation& p) { p.theme.bodyFont.supplementalFamilies["Jpn"] = "Yu Gothic"; }, "scriptタグは4文字です"},
        {"same element id on two slides",
         [](Presentation& p) {
             // The copy keeps the element id e1 and only the slide gets a new id, so this passes
             // because element ids need to be unique only within their slide.
             Slide second = p.slides[0];
             second.id = "s2";
             p.slides.push_back(second);
         },
         std::nullopt},
        {"element id repeated in a group",
         [](Presentation& p) {
             Element group = chain(1);
             // The box e1 stands at the top of the slide and this one inside a group, so ids are
             // compared across nesting levels. A repeated id and too deep a nesting share one
             // message.
             group.children[0].id = "e1";
             p.slides[0].elements.push_back(group);
         },
         "要素IDの重複またはグループが深すぎます"},
        {"depth 127", [](Presentation& p) { p.slides[0].elements = {chain(127)}; }, std::nullopt},
        {"depth 128", [](Presentation& p) { p.slides[0].elements = {chain(128)}; },
         "要素IDの重複またはグループが深すぎます"},
        {"run with tab, LF, CR and U+007F", [](Presentation& p) { firstRun(p).text = "a\tb\nc\rd\x7F"; }, std::nullopt},
        {"run with U+FFFE", [](Presentation& p) { firstRun(p).text = "a\xEF\xBF\xBE"; }, control},
        {"run with malformed UTF-8", [](Presentation& p) { firstRun(p).text = "a\xC3"; }, control},
        {"run with an encoded surrogate", [](Presentation& p) { firstRun(p).text = "\xED\xA0\x80"; }, control},
        {"rotation -720", [](Presentation& p) { firstElement(p).rotation = -720; }, std::nullopt},
        {"rotation NaN", [](Presentation& p) { firstElement(p).rotation = nan; }, dimension},
        {"frame x -50, width -0",
         [](Presentation& p) {
             // A frame may start left of the slide, so x can be negative. Negative zero isn't less
             // than zero, so it passes as a width where -1 is refused.
             firstElement(p).frame = Rect{-50, 0, -0.0, 1};
         },
         std::nullopt},
        {"frame width -1",
         [](Presentation& p) {
             firstElement(p).frame = Rect{0, 0, -1, 1};
         },
         dimension},
        {"mixed-case RGB", [](Presentation& p) { firstElement(p).fill = Fill::solid(Color::rgb("aBc12F")); },
         std::nullopt},
        {"five-digit RGB", [](Presentation& p) { firstElement(p).fill = Fill::solid(Color::rgb("ABC12")); },
         "RGBは6桁の16進数です"},
        {"phClr", [](Presentation& p) { firstElement(p).fill = Fill::solid(Color::theme("phClr")); }, std::nullopt},
        {"accent7", [](Presentation& p) { firstElement(p).fill = Fill::solid(Color::theme("accent7")); },
         "未知のテーマ色"},
        {"font size 1", [](Presentation& p) { firstRun(p).style.font.size = 1; }, std::nullopt},
        {"font size 4000", [](Presentation& p) { firstRun(p).style.font.size = 4000; }, std::nullopt},
        {"font size 0.5", [](Presentation& p) { firstRun(p).style.font.size = 0.5; }, "フォントサイズは1〜4000ptです"},
        {"font size 4000.5", [](Presentation& p) { firstRun(p).style.font.size = 4000.5; },
         "フォントサイズは1〜4000ptです"},
        {"font size NaN", [](Presentation& p) { firstRun(p).style.font.size = nan; }, "フォントサイズは1〜4000ptです"},
        {"run with script fonts",
         [](Presentation& p) { firstRun(p).style.font.supplementalFamilies["Jpan"] = "Yu Gothic"; },
         "script別補助フォントはThemeで指定します"},
        {"level 8", [](Presentation& p) { firstParagraphStyle(p).level = 8; }, std::nullopt},
        {"level 9", [](Presentation& p) { firstParagraphStyle(p).level = 9; }, "段落レベルは0〜8です"},
        {"level -1", [](Presentation& p) { firstParagraphStyle(p).level = -1; }, "段落レベルは0〜8です"},
        {"line spacing 0", [](Presentation& p) { firstParagraphStyle(p).lineSpacing = 0; }, std::nullopt},
        {"line spacing -0.5", [](Presentation& p) { firstParagraphStyle(p).lineSpacing = -0.5; }, "行間は正です"},
        {"typed line spacing -1",
         [](Presentation& p) { firstParagraphStyle(p).lineSpacingValue = TextSpacing::percentage(-1); }, dimension},
        {"indent -18", [](Presentation& p) { firstParagraphStyle(p).indent = -18; }, std::nullopt},
        {"arabicPeriod from 32767",
         [](Presentation& p) { firstParagraphStyle(p).bullet = Bullet::numbered("arabicPeriod", 32767); },
         std::nullopt},
        {"arabicPeriod from 0",
         [](Presentation& p) { firstParagraphStyle(p).bullet = Bullet::numbered("arabicPeriod", 0); },
         "箇条書き番号の種類・開始値が不正です"},
        {"lower-case scheme",
         [](Presentation& p) { firstParagraphStyle(p).bullet = Bullet::numbered("arabicperiod", 1); },
         "箇条書き番号の種類・開始値が不正です"},
        {"two-character bullet", [](Presentation& p) { firstParagraphStyle(p).bullet = Bullet::character("ab"); },
         "箇条書きの記号は1文字です"},
        {"table row longer than the grid",
         [](Presentation& p) {
             Element element = box("t");
             element.kind = Element::Kind::table;
             element.text.reset();
             // The single row height matches the single row, which leaves the third cell, beyond
             // two columns, as the only mismatch.
             element.table = table(2, 3);
             p.slides[0].elements.push_back(element);
         },
         "表の行列数・寸法数が不整合です"},
        {"cell row span 0",
         [](Presentation& p) {
             Element element = box("t");
             element.kind = Element::Kind::table;
             element.text.reset();
             element.table = table(1, 1);
             // A span counts the cell itself, so 1 is the smallest that means anything. The grid
             // is otherwise consistent.
             element.table->rows[0][0].rowSpan = 0;
             p.slides[0].elements.push_back(element);
         },
         "セル結合のサイズが不正です"},
        {"table element without a table",
         [](Presentation& p) {
             firstElement(p).kind = Element::Kind::table;
             // With the text gone, the missing table is all that is wrong.
             firstElement(p).text.reset();
         },
         "表の内容が不整合です"},
        {"connector with text", [](Presentation& p) { firstElement(p).kind = Element::Kind::connector; },
         "線のラベルは別のテキストボックスで指定します"},
        {"opaque element with a bad child",
         [](Presentation& p) {
             firstElement(p).kind = Element::Kind::opaque;
             // Being opaque doesn't exempt an element's children: the check still goes into them
             // and applies the id rule.
             firstElement(p).children = {box("")};
         },
         "要素IDの重複またはグループが深すぎます"},
        {"WebP image with data",
         [](Presentation& p) {
             Element element = box("i");
             element.kind = Element::Kind::image;
             element.text.reset();
             // The type is refused for images handed over as data. The next case has the same type
             // but points to a part in the package, and passes.
             element.image = Image::fromData(Bytes{1}, "image/webp", "");
             p.slides[0].elements.push_back(element);
         },
         "新規画像のContent-Typeが未対応です"},
        {"WebP image in a part",
         [](Presentation& p) {
             Element element = box("i");
             element.kind = Element::Kind::image;
             element.text.reset();
             element.image = Image::atPath("ppt/media/a.webp", "image/webp", "");
             p.slides[0].elements.push_back(element);
         },
         std::nullopt},
        {"bad preset name", [](Presentation& p) { firstElement(p).geometry = ShapeGeometry("round-rect"); },
         "図形プリセット名が不正です"},
        {"empty slide link", [](Presentation& p) { firstRun(p).link = Link::slide(""); }, "空のリンク"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A new model for each pass keeps the edit of one case out of the next.
        Presentation model = writable();
        item.change(model);
        const std::optional<SlideError> error = slideErrorOf([&] { ModelValidation::presentation(model); });
        if (!item.message) {
            // The streamed text is evaluated only when the expectation fails, which is when the
            // error holds a value.
            EXPECT_FALSE(error) << error->description();
        } else {
            // Guards the dereference below. A failure here leaves the whole test, so the cases
            // after it don't run; the trace names the one that stopped it.
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, SlideError::invalidModel(*item.message));
        }
    }
}

TEST(ModelValidation, ASlideIdMayNotRepeat) {
    Presentation model = writable();
    Slide second = model.slides[0];
    // The copy keeps the slide id s1. Dropping its elements leaves that id as the only thing
    // repeated.
    second.elements.clear();
    model.slides.push_back(second);
    EXPECT_EQ(slideErrorOf([&] { ModelValidation::presentation(model); }),
              SlideError::invalidModel("スライドIDが重複しています"));
}

}  // namespace
}  // namespace SlidePPTX
