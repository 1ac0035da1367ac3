/*
 * Covers the in-memory XML tree: serialising, querying and editing it, and building it from
 * snippets. Most tests parse a small document, act on the tree, then compare xml() with an exact
 * string, so attribute order, escapes and namespace declarations are all part of the contract.
 * Lookups by local name have to work for both the Transitional and the Strict namespace URIs while
 * skipping foreign elements of the same name. Edits change the nodes in place, and the shared
 * pointers let a test check that the very node it passed in ended up in the tree.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/NS.hpp>

#include "SlideErrorMatching.hpp"
#include "XMLFixtures.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

std::string declarations(bool strict = false) {
    // Starts with a space so that it can follow a tag name directly. The prefixes come in sorted
    // order, which lets the expected output reuse the same string. Strict swaps the URIs and keeps
    // the prefixes.
    return R"( xmlns:a=")" + std::string(strict ? NS::strictA : NS::a) + R"(" xmlns:p=")" +
           std::string(strict ? NS::strictP : NS::p) + R"(" xmlns:r=")" + std::string(strict ? NS::strictR : NS::r) +
           R"(")";
}

TEST(MarkupNode, SerializesCanonically) {
    // The source has z before b, a second xmlns:a with an unchanged URI on cSld, and a real
    // rebinding on a:t. The output sorts the attributes, drops the former declaration, keeps the
    // latter, and writes the empty spTree as a start and end tag.
    const std::string source = "<p:sld" + declarations() + R"( z="1" b="x&amp;y&#9;&#10;&#13;'"><p:cSld xmlns:a=")" +
                               std::string(NS::a) +
                               R"("><a:t xmlns:a="urn:other">a&lt;b&gt;&quot;c</a:t><p:spTree/></p:cSld></p:sld>)";
    const auto root = parsed(source);
    const std::string expected = "<p:sld" + declarations() +
                                 R"( b="x&amp;y&#9;&#10;&#13;'" z="1"><p:cSld><a:t xmlns:a="urn:other">)"
                                 R"(a&lt;b&gt;&quot;c</a:t><p:spTree></p:spTree></p:cSld></p:sld>)";
    EXPECT_EQ(root->xml(), expected) << "the repeated declaration is dropped, the rebound one kept";
    // Serialising is stable: parsing the canonical text and writing it again changes nothing.
    EXPECT_EQ(parsed(root->xml())->xml(), expected);
    // A parser turns a literal tab or line break in an attribute into a space, so they must be
    // written as character references to come back intact.
    EXPECT_EQ(parsed(root->xml())->attr("b"), "x&y\t\n\r'") << "tab, line feed and CR survive in attributes";
    // In text, a raw CR would be read back as a line feed and is therefore escaped, while tab and
    // line feed can stay. The apostrophe needs no escape because attributes are written in double
    // quotes.
    EXPECT_EQ(escapeXML("a&b<c>\"d'\r\t\n"), "a&amp;b&lt;c&gt;&quot;d'&#13;\t\n");
}

TEST(MarkupNode, QueriesAcceptBothConformanceClasses) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict);
        const auto root = parsed("<p:sld" + declarations(strict) +
                                 R"(><p:cSld><p:spTree><p:sp><a:t>Hello</a:t><a:t> world</a:t></p:sp>)"
                                 R"(<other:sp xmlns:other="urn:o"/><p:sp r:id="rId3"/></p:spTree></p:cSld></p:sld>)");
        const auto tree = root->child("cSld")->child("spTree");
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->named("sp").size(), 2u) << "the foreign sp is left out";
        // A foreign element is found when its URI is given explicitly.
        EXPECT_EQ(tree->child("sp", "urn:o")->namespaceURI(), "urn:o");
        EXPECT_EQ(root->descendants("t").size(), 2u);
        EXPECT_EQ(root->descendants("sld").size(), 0u) << "not the node itself";
        // The text of all descendants is joined with no separator; the space belongs to the second
        // a:t.
        EXPECT_EQ(root->text(), "Hello world");
        // Index 1 is the third child of the tree, since named has skipped the foreign sp between
        // the two.
        EXPECT_EQ(tree->named("sp")[1]->rel("id"), "rId3");
        EXPECT_EQ(tree->children().size(), 3u);
        EXPECT_EQ(root->child("missing"), nullptr);
    }
}

TEST(MarkupNode, AttributeEdits) {
    const auto root = parsed("<p:sp" + declarations() + R"( name="old"/>)");
    // Values are held unescaped and get escaped when written.
    root->set("name", "a & b");
    EXPECT_NE(root->xml().find(R"(name="a &amp; b")"), std::string::npos);
    // Setting an empty optional removes the attribute, and its spelled name has to go with it.
    root->set("name", std::nullopt);
    EXPECT_FALSE(root->attr("name"));
    EXPECT_FALSE(root->attributeNames.contains("name"));

    // This node knows no prefix for the relationships namespace, and an unprefixed attribute would
    // have no namespace at all. setRel therefore declares "kvr" on the node itself.
    const auto lone = MarkupNode::make("sp", std::string(NS::p), "p:sp", {}, {}, {{"p", std::string(NS::p)}});
    lone->setRel("id", "rId7");
    EXPECT_EQ(lone->rel("id"), "rId7");
    EXPECT_EQ(lone->xml(), R"(<p:sp xmlns:kvr=")" + std::string(NS::r) + R"(" xmlns:p=")" + std::string(NS::p) +
                               R"(" kvr:id="rId7"></p:sp>)");
    EXPECT_EQ(parsed(lone->xml())->rel("id"), "rId7");

    // Under a parent that already binds "kvr" to the same URI the child declares nothing.
    const auto parent = MarkupNode::make("spTree", std::string(NS::p), "p:spTree", {}, {},
                                         {{"p", std::string(NS::p)}, {"kvr", std::string(NS::strictR)}});
    // The child starts with the parent's bindings, and the third argument of setRel picks the
    // Strict URI. That is the URI the parent binds to "kvr", so the prefix can be reused.
    const auto child = MarkupNode::make("sp", std::string(NS::p), "p:sp", {}, {}, parent->namespaces());
    child->setRel("id", "rId1", true);
    parent->content.emplace_back(child);
    EXPECT_EQ(parent->xml(), R"(<p:spTree xmlns:kvr=")" + std::string(NS::strictR) + R"(" xmlns:p=")" +
                                 std::string(NS::p) + R"("><p:sp kvr:id="rId1"></p:sp></p:spTree>)");
    EXPECT_EQ(child->rel("id"), "rId1");
}

TEST(MarkupNode, ChildEdits) {
    const auto root = parsed("<p:spTree" + declarations() +
                             R"(>x<p:sp n="1"/><a:ext/><o:sp xmlns:o="urn:o"/>)"
                             R"(<p:sp n="2"/><p:pic/></p:spTree>)");
    const auto replacement = MarkupNode::make("grpSp", std::string(NS::p), "p:grpSp");
    // The new node takes the place of the first sp. children() leaves out text, so index 0 is the
    // element right after "x".
    root->replace("sp", replacement);
    EXPECT_EQ(root->children()[0], replacement);
    // Names without a URI match in both the p and the a namespace, so a:ext goes too.
    root->remove({"sp", "ext"});
    std::vector<std::string> left;
    for (const auto& node : root->children()) left.push_back(node->qualifiedName);
    EXPECT_EQ(left, (std::vector<std::string>{"p:grpSp", "o:sp", "p:pic"})) << "the foreign sp stays";
    EXPECT_EQ(std::get<std::string>(root->content.front()), "x");

    // A null replacement deletes the match, leaving two of the three children.
    root->replace("pic", nullptr);
    EXPECT_EQ(root->children().size(), 2u);
    const std::size_t before = root->content.size();
    // With neither a match nor a new node, the content stays as it was.
    root->replace("nothing", nullptr);
    EXPECT_EQ(root->content.size(), before);
    const auto appended = MarkupNode::make("nvGrpSpPr", std::string(NS::p), "p:nvGrpSpPr");
    // A new node without a match is appended at the end; passing true, as below, puts it first,
    // even ahead of the text "x".
    root->replace("nvGrpSpPr", appended);
    EXPECT_EQ(std::get<MarkupNode::Pointer>(root->content.back()), appended);
    const auto first = MarkupNode::make("grpSpPr", std::string(NS::p), "p:grpSpPr");
    root->replace("grpSpPr", first, true);
    EXPECT_EQ(std::get<MarkupNode::Pointer>(root->content.front()), first);
}

TEST(MarkupNode, FragmentsHoldExactlyOneElement) {
    // The snippet declares nothing itself, so the usual prefixes must be bound for it. Passing
    // true binds the Strict URIs, and text around the single element is ignored.
    const auto shape = MarkupNode::fragment("<p:sp/>");
    EXPECT_TRUE(shape->isP());
    EXPECT_EQ(shape->namespaceURI(), NS::p);
    EXPECT_EQ(shape->namespaces().at("a"), NS::a);
    EXPECT_EQ(MarkupNode::fragment(" text <a:t>x</a:t> ", true)->namespaceURI(), NS::strictA);
    // Two elements and no element at all fail with the same error.
    for (const char* snippet : {"<p:sp/><p:sp/>", "plain text", ""}) {
        SCOPED_TRACE(snippet);
        EXPECT_EQ(slideErrorOf([&] { MarkupNode::fragment(snippet); }),
                  SlideError::invalidModel("生成XMLには一つのルートが必要です"));
    }
    // A snippet that is not well formed fails in the parser instead, with "generated" standing in
    // for the part name.
    const auto broken = slideErrorOf([] { MarkupNode::fragment("<p:sp>"); });
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->kind(), SlideError::Kind::invalidXML);
    EXPECT_EQ(broken->part(), "generated");
}

}  // namespace
}  // namespace SlideCore
