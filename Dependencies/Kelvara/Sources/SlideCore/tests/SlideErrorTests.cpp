/*
 * Pins down the text and the equality of SlideError. One table pairs an error from each factory
 * with its kind and its full message, and the later tests change one payload at a time to show
 * that it takes part in the comparison. Other tests compare whole errors, so they rely on the
 * equality checked here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

TEST(SlideError, EveryCaseBuildsItsFixedMessage) {
    struct Case {
        SlideError error;
        SlideError::Kind kind;
        std::string description;
    };
    // Payloads go into the message unchanged. A format appears under its lower-case name, and an
    // output extension gets a dot in front but keeps its letter case, so ODP is shown as .ODP.
    const std::vector<Case> cases = {
        {SlideError::noCodec(PresentationFormat::keynote), SlideError::Kind::noCodec,
         "keynote のコーデックは登録されていません。"},
        {SlideError::unsupportedContainer("OLE"), SlideError::Kind::unsupportedContainer, "未対応のコンテナ: OLE"},
        {SlideError::corruptedPackage("ZIP終端レコードがありません"), SlideError::Kind::corruptedPackage,
         "破損したパッケージ: ZIP終端レコードがありません"},
        {SlideError::invalidXML("ppt/slides/slide1.xml", "DTD / ENTITYは禁止です"), SlideError::Kind::invalidXML,
         "XMLの解析失敗 (ppt/slides/slide1.xml): DTD / ENTITYは禁止です"},
        {SlideError::missingPart("ppt/presentation.xml"), SlideError::Kind::missingPart,
         "パーツがありません: ppt/presentation.xml"},
        {SlideError::invalidRelationship("ppt/slides/slide1.xml", "パッケージの外を指す参照先"),
         SlideError::Kind::invalidRelationship, "不正な参照 (ppt/slides/slide1.xml): パッケージの外を指す参照先"},
        {SlideError::limitExceeded("ZIP32の項目数"), SlideError::Kind::limitExceeded,
         "制限を超えました: ZIP32の項目数"},
        {SlideError::invalidModel("reader index範囲外"), SlideError::Kind::invalidModel,
         "モデルが不正です: reader index範囲外"},
        {SlideError::slideNotFound("256"), SlideError::Kind::slideNotFound, "スライドがありません: 256"},
        {SlideError::elementNotFound("sp-7"), SlideError::Kind::elementNotFound, "要素がありません: sp-7"},
        {SlideError::outputFormatMismatch(PresentationFormat::pptx, "ODP"), SlideError::Kind::outputFormatMismatch,
         "保存形式 pptx と保存先の拡張子 .ODP が一致しません。"},
        {SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です"), SlideError::Kind::unsafeEdit,
         "安全に保存できない編集: ODP codecは読取専用です。ODP保存・変換は未提供です"},
        {SlideError::unknownFormat(), SlideError::Kind::unknownFormat, "プレゼンテーションの形式を判定できません。"},
        {SlideError::stalePlan(), SlideError::Kind::stalePlan,
         "保存計画の作成後に原本・モデル・保存条件・コーデック登録が変わりました。再計画してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.description(), c.description);
        // what() gives a C string, so the characters are compared here. EXPECT_EQ on two char
        // pointers would compare addresses.
        EXPECT_STREQ(c.error.what(), c.description.c_str());
    }
}

TEST(SlideError, EqualOnlyWithTheSameCaseAndEqualPayloads) {
    EXPECT_EQ(SlideError::invalidXML("a.xml", "x"), SlideError::invalidXML("a.xml", "x"));
    // Only one of the two payloads differs in this line and in the next, so an equality that left
    // out either of them would fail.
    EXPECT_NE(SlideError::invalidXML("a.xml", "x"), SlideError::invalidXML("b.xml", "x"));
    EXPECT_NE(SlideError::invalidXML("a.xml", "x"), SlideError::invalidXML("a.xml", "y"));
    EXPECT_NE(SlideError::unknownFormat(), SlideError::stalePlan());
    // The payloads are the same, so only the kind can tell these two apart.
    EXPECT_NE(SlideError::corruptedPackage("x"), SlideError::invalidModel("x"));
    EXPECT_NE(SlideError::noCodec(PresentationFormat::pptx), SlideError::noCodec(PresentationFormat::pptm));
    // Text payloads compare under canonical equivalence: a precomposed é equals an e followed by a
    // combining accent.
    EXPECT_EQ(SlideError::slideNotFound("caf\u00E9"), SlideError::slideNotFound("cafe\u0301"));
}

TEST(SlideError, OutputFormatMismatchKeepsTheExtensionAsGiven) {
    const SlideError error = SlideError::outputFormatMismatch(PresentationFormat::pptx, "ODP");
    EXPECT_EQ(error.format(), PresentationFormat::pptx);
    EXPECT_EQ(error.fileExtension(), "ODP");
    // Canonical equivalence does not fold letter case, so ODP and odp remain different payloads.
    EXPECT_NE(error, SlideError::outputFormatMismatch(PresentationFormat::pptx, "odp"));
}

}  // namespace
}  // namespace SlideCore
