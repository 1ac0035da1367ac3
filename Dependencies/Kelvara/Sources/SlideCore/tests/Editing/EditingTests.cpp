// Editing with identity checks: slide, element and text edits run their
// closure on a copy and commit it only after every check has passed, so a
// refused or failed edit leaves the value exactly as it was.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideError.hpp>

#include "../SlideErrorMatching.hpp"

namespace SlideCore {
namespace {

using Testing::slideErrorOf;

const SlideError slideIDsBroken = SlideError::invalidModel("空または重複したスライドID");
const SlideError elementIDsBroken = SlideError::invalidModel("空または重複した要素ID");
const SlideError tooDeep = SlideError::invalidModel("要素の階層が深すぎます");
const SlideError notEditableText = SlideError::invalidModel("この要素には編集できるshapeの文字がありません");

Element textBox(CanonicalText id, std::string_view text = "text") {
    return Element{
        .id = std::move(id), .kind = Element::Kind::shape, .isTextBox = true, .text = TextBody::fromPlainText(text)};
}

Element group(CanonicalText id, std::vector<Element> children) {
    return Element{.id = std::move(id), .kind = Element::Kind::group, .children = std::move(children)};
}

Slide slideHolding(CanonicalText id, std::vector<Element> elements = {}) {
    return Slide{.id = std::move(id), .elements = std::move(elements)};
}

Presentation deck(std::vector<Slide> slides) {
    return Presentation(Size::widescreen, std::move(slides), Metadata{});
}

/// `depth` + 1 elements, each the only child of the one before: the last lies at `depth`.
Element chain(std::size_t depth) {
    Element element = textBox("e" + std::to_string(depth));
    for (std::size_t level = depth; level-- > 0;) element = group("e" + std::to_string(level), {element});
    return element;
}

TEST(Editing, BrokenIdentitiesRefuseEverySlideEditBeforeTheClosureRuns) {
    struct Case {
        std::string what;
        Presentation presentation;
        SlideError error;
    };
    const std::vector<Case> cases = {
        {"two slides share an id", deck({slideHolding("1"), slideHolding("2"), slideHolding("2")}), slideIDsBroken},
        {"a slide id is empty", deck({slideHolding("1"), slideHolding("")}), slideIDsBroken},
        {"an element id repeats on another slide",
         deck({slideHolding("1"), slideHolding("2", {textBox("a"), textBox("a")})}), elementIDsBroken},
        {"an element id repeats inside a group", deck({slideHolding("1", {group("g", {textBox("a")}), textBox("a")})}),
         elementIDsBroken},
        {"an element id is empty", deck({slideHolding("1", {group("g", {textBox("")})})}), elementIDsBroken},
        {"an element lies at depth 129", deck({slideHolding("1", {chain(129)})}), tooDeep},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Presentation presentation = test.presentation;
        EXPECT_EQ(slideErrorOf([&] { presentation.validateIdentities(); }), test.error);
        bool ran = false;
        for (const char* id : {"1", "2", "missing"}) {
            EXPECT_EQ(slideErrorOf([&] { presentation.editSlide(id, [&](Slide&) { ran = true; }); }), test.error);
        }
        EXPECT_FALSE(ran);
        EXPECT_EQ(presentation.slides, test.presentation.slides);
    }
}

TEST(Editing, TreesAtTheDepthLimitAndSharedIdsAcrossSlidesPass) {
    Presentation presentation =
        deck({slideHolding("1", {chain(128), textBox("a")}), slideHolding("2", {textBox("a")})});
    EXPECT_NO_THROW(presentation.validateIdentities());

    // A child added below the deepest element is caught after the edit.
    const Presentation before = presentation;
    bool ran = false;
    EXPECT_EQ(slideErrorOf([&] {
                  presentation.slides[0].editElement("e128", [&](Element& element) {
                      ran = true;
                      element.children.push_back(textBox("e129"));
                  });
              }),
              tooDeep);
    EXPECT_TRUE(ran) << "the deepest element is reachable";
    EXPECT_EQ(presentation.slides, before.slides);
}

TEST(Editing, SlideEditReturnsTheClosuresResultAndChecksTheEditedSlide) {
    Presentation presentation = deck({slideHolding("1", {textBox("a")}), slideHolding("2", {textBox("b")})});
    const int result = presentation.editSlide("2", [](Slide& slide) {
        slide.name = "Edited";
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(presentation.slides[1].name, "Edited");

    // An element id used only on another slide is fine.
    presentation.editSlide("2", [](Slide& slide) { slide.elements.push_back(textBox("a")); });
    EXPECT_EQ(presentation.slides[1].elements.size(), 2u);

    struct Case {
        std::string what;
        std::string id;
        std::function<void(Slide&)> edit;
        SlideError error;
    };
    const std::vector<Case> cases = {
        {"unknown id", "9", [](Slide&) { FAIL() << "the closure ran"; }, SlideError::slideNotFound("9")},
        {"changed id", "2", [](Slide& slide) { slide.id = "3"; },
         SlideError::invalidModel("編集中のスライドIDは変更できません")},
        {"repeated element id", "2", [](Slide& slide) { slide.elements.push_back(textBox("b")); }, elementIDsBroken},
        {"emptied element id", "1", [](Slide& slide) { slide.elements[0].id = ""; }, elementIDsBroken},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Presentation before = presentation;
        EXPECT_EQ(slideErrorOf([&] { presentation.editSlide(test.id, test.edit); }), test.error);
        EXPECT_EQ(presentation.slides, before.slides);
    }

    const Presentation before = presentation;
    EXPECT_THROW(presentation.editSlide("1",
                                        [](Slide& slide) {
                                            slide.name = "half done";
                                            throw std::runtime_error("closure failed");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(presentation.slides, before.slides);
}

TEST(Editing, ElementEditReachesNestedElementsAndKeepsTheirIds) {
    Slide target = slideHolding("1", {textBox("top"), group("g1", {group("g2", {textBox("inner")}), textBox("side")})});

    const std::string name = target.editElement("inner", [](Element& element) {
        element.name = "Renamed";
        return std::string("done");
    });
    EXPECT_EQ(name, "done");
    EXPECT_EQ(target.elements[1].children[0].children[0].name, "Renamed");

    const Slide before = target;
    EXPECT_EQ(slideErrorOf([&] { target.editElement("inner", [](Element& element) { element.id = "other"; }); }),
              SlideError::invalidModel("編集中の要素IDは変更できません"));
    EXPECT_EQ(slideErrorOf([&] {
                  target.editElement("g2", [](Element& element) { element.children.push_back(textBox("top")); });
              }),
              elementIDsBroken);
    bool ran = false;
    EXPECT_EQ(slideErrorOf([&] { target.editElement("nowhere", [&](Element&) { ran = true; }); }),
              SlideError::elementNotFound("nowhere"));
    EXPECT_FALSE(ran);
    EXPECT_EQ(target, before);
}

TEST(Editing, TextEditTakesOnlyShapesWithText) {
    struct Case {
        std::string what;
        Element element;
    };
    Element shapeWithoutText = textBox("s");
    shapeWithoutText.text.reset();
    const std::vector<Case> refused = {
        {"picture", Element{.id = "p", .kind = Element::Kind::image, .text = TextBody::fromPlainText("alt")}},
        {"table", Element{.id = "t", .kind = Element::Kind::table, .text = TextBody::fromPlainText("cell")}},
        {"group", group("g", {textBox("a")})},
        {"connector", Element{.id = "c", .kind = Element::Kind::connector, .text = TextBody::fromPlainText("x")}},
        {"shape without text", shapeWithoutText},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.what);
        Element element = test.element;
        bool ran = false;
        EXPECT_EQ(slideErrorOf([&] { element.editText([&](TextBody&) { ran = true; }); }), notEditableText);
        EXPECT_FALSE(ran);
        EXPECT_EQ(element, test.element);
    }

    Element box = textBox("b", "old");
    EXPECT_EQ(box.editText([](TextBody& text) {
        text = TextBody::fromPlainText("new\ntext");
        return text.paragraphs.size();
    }),
              2u);
    EXPECT_EQ(box.plainText(), "new\ntext");

    EXPECT_THROW(box.editText([](TextBody& text) {
        text.paragraphs.clear();
        throw std::runtime_error("closure failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(box.plainText(), "new\ntext");
}

TEST(Editing, OneShapesTextEditedThroughSlideAndElement) {
    Presentation presentation = deck({slideHolding("1", {group("g", {textBox("title", "Old")})})});
    presentation.editSlide("1", [](Slide& slide) {
        slide.editElement("title", [](Element& element) {
            element.editText([](TextBody& text) { text = TextBody::fromPlainText("New"); });
        });
    });
    EXPECT_EQ(presentation.plainText(), "New");
}

TEST(Editing, ACancelledTaskEditsNothing) {
    Presentation presentation = deck({slideHolding("1", {textBox("a")})});
    const Presentation before = presentation;
    const Platform::CancellationToken token;
    const Platform::CancellationScope scope(token);
    token.cancel();

    bool ran = false;
    EXPECT_THROW(presentation.editSlide("1", [&](Slide&) { ran = true; }), Platform::CancellationError);
    EXPECT_THROW(presentation.slides[0].editElement("a", [&](Element&) { ran = true; }), Platform::CancellationError);
    EXPECT_THROW(presentation.slides[0].elements[0].editText([&](TextBody&) { ran = true; }),
                 Platform::CancellationError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(presentation.slides, before.slides);

    EXPECT_NO_THROW(deck({}).validateIdentities()) << "nothing to poll for";
}

}  // namespace
}  // namespace SlideCore
