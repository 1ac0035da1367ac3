/*
 * Publishes what the PPTX reader and writer can do, feature by feature, with the tests that back
 * each claim. Two constant tables hold the claims in compact form, and a separate list holds the
 * evidence rows they cite by id. features picks the table of a format and rowsOf expands it,
 * looking up each id in evidence, which builds its rows once and keeps them. Nothing is probed at
 * run time, so a change in the reader's or writer's behaviour has to be entered here by hand.
 */
#include <SlidePPTX/PPTXFeatureCapabilities.hpp>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace SlidePPTX::PPTXFeatureCapabilities {

using namespace SlideCore;

namespace {

// The project's own fixtures in the module's tests/fixtures folder stand in
// for documents that cannot be made here: one deck another office suite wrote
// for the transitional rows, a Strict deck, a macro deck with a made-up VBA
// part and a one-pixel picture. Where a test reads a deck its fixture builds
// in code instead, the row names that deck and the digest of its bytes. A
// test recomputes the digests.
struct Fixture {
    // Published as the fixture of an evidence row. For a deck built by a test it carries a remark
    // in brackets, so it cannot be used as a file path.
    std::string_view name;
    // Digest of the whole file as hex text. It depends on every byte, so it has to be replaced
    // whenever the fixture is.
    std::string_view sha256;
};
constexpr Fixture producerDeck{"libreoffice-deck.pptx",
                               "13838e9a957719be3376a0ff1a778fef5ac7dc15ea669795477b772fa33b4ff3"};
constexpr Fixture strictDeck{"strict-deck.pptx", "0155991101f2952b4bef48753e250c710c17efe935974796332287534147c92a"};
constexpr Fixture macroDeck{"macro-deck.pptm", "61853f07c9fd36f4faf747e11e064b34c3fbb01ce6673fd26e919a24e3240a21"};
constexpr Fixture builtDeck{"test-deck.pptx (built in code)",
                            "62eb0a8a2f1bf7c7ba2f5b7123d53fc33d9b01e41f546034691f28c3e0f49fc9"};
constexpr Fixture builtSignedDeck{"signed-test-deck.pptx (built in code)",
                                  "cfe9205c1f599c74b9128e73b96dbfce8265e5c9ac3aa8de1d844c61de9e25e1"};
constexpr Fixture picture{"one-pixel.png", "b1ff9c8ea3a780bad09b346c423d2d0e46815926879b18e841d928376a946640"};

// Shared by the rows E05 to E08, so a rewording reaches all four.
constexpr std::string_view unchangedScope =
    "指定fixtureの未変更保存が入力全bytesと一致することを確認。編集保存の任意依存は検証しない。";
// Begins with a space because it is appended directly to a finished sentence.
constexpr std::string_view strictSuffix = " Strictは合成名前空間変種でありStrict producerの証拠ではない。";
// Read by position: 0 to 4 serve E27 to E31 and, with the Strict remark appended, E32 to E36. A
// text inserted in the middle would shift the scopes of later rows without a compile error.
constexpr std::string_view readingModelsScopes[] = {
    "単位・行間・fieldと原本style参照をコード内の架空deckで照合。継承値は解決しない。",
    "色変換・preset/custom geometry・外側影の投影を照合。描画結果は未測定。",
    "layout/masterの継承パーツ・表・チャート・保存済み図表の読取を照合。継承の完全解決は対象外。",
    "fixtureの本文にfield・行間付き段落を加えて両方を編集保存し、"
    "run列・field・行間の再読一致とStrict名前空間の維持を確認。"
    "段落は再構成され、モデル外のrun属性は引き継がない。",
    "fixtureに変換付き色・自由曲線・外側影・キャッシュ付きチャートを加え、"
    "各投影値の変更保存がunsafeEditで拒否され未変更保存が入力全bytesと一致することを確認。"
    "投影を単色などへ丸ごと置き換える編集は対象外。",
};
// Also read by position: E37 to E39 take 0 to 2, and E40 to E42 take the same three again.
constexpr std::string_view advancedScopes[] = {
    "gradient/pattern/画像塗り・crop・セル罫線をコード内の架空deckで照合。描画は未測定。",
    "遷移・timing・音声/動画参照・従来コメントを記述として照合。再生は対象外。",
    "fixtureにgradient/pattern/画像塗り・crop・動画参照・遷移・timing・従来コメントを加え、"
    "別図形の移動保存後も再読値と参照パーツが保たれ、各投影の変更保存がunsafeEditで拒否されることを確認。"
    "新規作成での扱いは対象外。",
};

// Tests that stand as evidence for a transitional row and its Strict twin.
constexpr std::string_view fieldAndSpacingEdits = "LedgerFixtures.FieldAndSpacingEditsKeepTheRunsAndTheStrictNamespace";
constexpr std::string_view projectionEdits = "LedgerFixtures.ProjectionEditsAreRefusedAndAnUnchangedSaveKeepsTheSource";
constexpr std::string_view advancedProjectionEdits =
    "LedgerFixtures.AdvancedProjectionsSurviveUnrelatedEditsAndRefuseTheirOwn";

struct EvidenceRow {
    std::string_view id;
    // Points at one of the constants above, which live for the whole program. evidence
    // dereferences it without a check, so every row must name a fixture.
    const Fixture* fixture;
    // Suite and test name joined by a dot. It is plain text, so renaming the test causes no
    // compile error here.
    std::string_view test;
    // Owned, unlike the views beside it, because the Strict scopes are joined at run time and a
    // view of such a temporary would dangle.
    std::string scope;
};

// Ids have gaps, from E23 to E27 and from E42 to E44, so a row is found by its id and not by its
// position. A new row needs an unused id, since the lookup returns the first match.
std::vector<EvidenceRow> evidenceRows() {
    const auto strict = [](std::string_view scope) { return std::string(scope) + std::string(strictSuffix); };
    return {
        {"E01", &producerDeck, "ForeignDeck.ReadsTheDeckLibreOfficeWrote",
         "LibreOfficeが変換したdeckの本文・段落・寸法・notesを照合。外観は未検証。"},
        {"E02", &strictDeck, "LedgerFixtures.ReadAndSaveUnchangedInTheirFormats",
         "Strict名前空間のdeckを読み本文と寸法を照合。Strict producer出力の証拠ではない。"},
        {"E03", &producerDeck, "ShapeTree.PresetGeometryTextBoxAndPlaceholders",
         "形状・画像・group・表・notesの読取をコード内の架空deckで照合。外観は未検証。"},
        {"E04", &producerDeck, "ChartReading.UndrawnKindsGroupingsReferencesAndWorkbooksAreFlagged",
         "未描画のチャートを警告しXMLを保持することを照合。チャートの描画は対象外。"},
        {"E05", &producerDeck, "LedgerFixtures.ReadAndSaveUnchangedInTheirFormats", std::string(unchangedScope)},
        {"E06", &strictDeck, "LedgerFixtures.ReadAndSaveUnchangedInTheirFormats", std::string(unchangedScope)},
        {"E07", &macroDeck, "LedgerFixtures.ReadAndSaveUnchangedInTheirFormats", std::string(unchangedScope)},
        {"E08", &producerDeck, "LedgerFixtures.ReadAndSaveUnchangedInTheirFormats", std::string(unchangedScope)},
        {"E09", &producerDeck, "PPTXWriterEdit.OnlyThePartsAnEditReachesAreRewritten",
         "コード内の架空deckで図形移動・本文・表セルを編集しスライドを削除して保存。変更パーツ以外の全エントリのCRCと圧"
         "縮サイズが原本と一致することを確認。外観は未検証。"},
        {"E10", &strictDeck, "PPTXWriterEdit.SlideOrderSettingsBackgroundNotesAndMetadataAreWrittenInEitherConformance",
         "コード内の架空Strict "
         "deckで並べ替え・設定・背景・notes・メタデータを編集保存し、Strict名前空間のまま再読できることを確認。"},
        {"E11", &producerDeck, "LedgerFixtures.MovingATextBoxKeepsItsRichTextAndAChartOnAnotherSlide",
         "fixtureの1枚目にチャートを加え、2枚目の文字枠を移動保存しても"
         "チャートパーツと1枚目が原本bytesのまま残り、枠の文字書式が保たれることを確認。チャートの編集は対象外。"},
        {"E12", &macroDeck, "LedgerFixtures.ReadAndSaveUnchangedInTheirFormats",
         "架空VBAパーツを含むpptmを読み、未変更保存でVBA bytesが残ることを確認。実マクロは対象外。"},
        {"E13", &producerDeck, "LedgerFixtures.AnEditedPictureKeepsThePackagesOtherPartsAndItsOriginalMedia",
         "fixtureに画像を加えて差し替え保存し、元メディアパーツを含め、"
         "スライド・主パーツ・[Content_Types].xml以外の全エントリが原本bytesのまま残ることを確認。"
         "画像の削除は拒否され、外部参照画像は未検証。"},
        {"E14", &builtSignedDeck, "PPTXWriterRead.AnUnchangedDeckIsReturnedByteForByte",
         "署名パーツを持つコード内の架空deckの未変更保存が全bytes一致することを確認。署名検証はしない。"},
        {"E15", &builtSignedDeck, "PPTXWriterRead.ChangesToAReadDeckAreRefusedInOrder",
         "署名パーツを持つコード内の架空deckの変更保存が拒否されることを確認。"},
        {"E16", &builtDeck, "PPTXWriterRead.ChangesToAReadDeckAreRefusedInOrder",
         "コード内の架空deckでテーマなど保持内容の変更保存が拒否されることを確認。"},
        {"E17", &picture, "PPTXWriterNew.ThreeSlidesReadBackAsBuilt",
         "本文・画像・表・group・notesを新規作成して再読し照合。外観は未検証。"},
        {"E18", &producerDeck, "PackageInventory.ForeignMarkupBecomesUnresolvedScopesWithUnknownReferences",
         "fixtureにtimingと架空の未知参照を追加し、位置・原本identity・既知/未知を確認。全形式の依存解釈ではない。"},
        {"E19", &producerDeck, "PackageInventory.RelationshipPartsNameTheirSource",
         "relationshipパーツの出典と位置を照合。保存計画そのものの照合は対象外。"},
        {"E20", &producerDeck, "PPTXCloner.DuplicateAndImportWriteAndReadBack",
         "スライドの複製と別資料からの取り込みを保存・再読し、notes・リンク・共有パーツを照合。外観は未検証。"},
        {"E21", &producerDeck, "PPTXCloner.RefusesWhatItCannotCopy",
         "master系の取り込みと、対応表のないスライドリンク・外部資源・図表・tagsの拒否を確認。"},
        {"E22", &strictDeck, "PPTXCloner.RefusesWhatItCannotCopy",
         "Strictのスライドを別プロファイルへ取り込むと拒否されることを確認。"},
        {"E23", &macroDeck, "PPTXCloner.ACancelledImportLeavesTheDestinationAsItWas",
         "試し書きの後の取消で取り込み先が変わらないことを確認。VBA保持は未変更保存の証拠による。"},
        {"E27", &producerDeck, "TextBodyReading.FieldsAreKeptAndUnrecognisedOnesReported",
         std::string(readingModelsScopes[0])},
        {"E28", &producerDeck, "ColorReading.TheFirstChildThatYieldsABaseWinsAndEachBaseKeepsItsForm",
         std::string(readingModelsScopes[1])},
        {"E29", &producerDeck, "ChartReading.GroupsSeriesCachesAxesTitleAndLegendAreReadWithTheirXML",
         std::string(readingModelsScopes[2])},
        {"E30", &producerDeck, fieldAndSpacingEdits, std::string(readingModelsScopes[3])},
        {"E31", &producerDeck, projectionEdits, std::string(readingModelsScopes[4])},
        {"E32", &strictDeck, "TextPropertyReading.RunPropertiesInBothConformanceClasses",
         strict(readingModelsScopes[0])},
        {"E33", &strictDeck, "ColorReading.StrictDrawingMLReadsLikeTransitional", strict(readingModelsScopes[1])},
        {"E34", &strictDeck, "ChartReading.AStrictChartSpaceIsReadInItsOwnNamespaceOnly",
         strict(readingModelsScopes[2])},
        {"E35", &strictDeck, fieldAndSpacingEdits, strict(readingModelsScopes[3])},
        {"E36", &strictDeck, projectionEdits, strict(readingModelsScopes[4])},
        {"E37", &producerDeck, "FillReading.GradientReadsStopsInDocumentOrderAndItsAttributes",
         std::string(advancedScopes[0])},
        {"E38", &producerDeck, "TimingReading.TargetsAreListedInDocumentOrderWithRepeatsAndNodesKeepTheirOwnText",
         std::string(advancedScopes[1])},
        {"E39", &producerDeck, advancedProjectionEdits, std::string(advancedScopes[2])},
        {"E40", &strictDeck, "StrokeReading.StrictLinesReadLikeTransitional", std::string(advancedScopes[0])},
        {"E41", &strictDeck, "TextBodyReading.ReadsAShapeOfTheDeckInBothConformanceClasses",
         std::string(advancedScopes[1])},
        {"E42", &strictDeck, advancedProjectionEdits, std::string(advancedScopes[2])},
        {"E44", &producerDeck, "ForeignDeck.ReadsTheDeckLibreOfficeWrote",
         "LibreOfficeで手書きFODPから変換したPPTXを再読し本文・寸法・notesを照合。元入力との外観一致は未測定。"},
        {"E45", &producerDeck, "CommentReading.ThreadedCommentsAndExternalPartsAreKeptOrRefused",
         "新形式コメントと外部動画の記述をコード内の架空deckで照合。返信・解決の意味は対象外。"},
    };
}

// The constants from here on let entries with the same limits share one wording. An edit reaches
// every row that uses it: readNotes, for one, is named by two entries and ends up in six published
// rows.
constexpr std::string_view readNotes = "指定要素の直接値を読む。継承外観・描画は未解釈。";
constexpr std::string_view unchangedNotes = "未変更保存に限って全bytes一致。編集保存の可否は別に検査する。";
constexpr std::string_view createNotes =
    "テンプレートから基本要素のPPTXを新規作成。継承投影・遷移・コメントは新規保存しない。";
constexpr std::string_view textFieldNotes = "単位・行間・field値と原本style参照を読む。継承値の解決はしない。";
constexpr std::string_view paintNotes = "色・形状・外側影を投影として読む。描画結果との一致は未測定。";
constexpr std::string_view inheritedNotes = "継承パーツ・表・チャート・保存済み図表を読む。継承の完全解決はしない。";
constexpr std::string_view textFieldEditNotes =
    "fieldと行間の変更を書き戻し、run列と名前空間を保つ。段落は再構成し、モデル外のrun属性は引き継がない。";
constexpr std::string_view projectionEditNotes = "投影値の変更保存を拒否し、原本を保持する。";
constexpr std::string_view advancedFillNotes = "高度な塗り・crop・セル罫線を読む。描画は未測定。";
constexpr std::string_view timingNotes = "遷移・時間構造・媒体・コメントを記述として読む。再生・表示は提供しない。";
constexpr std::string_view advancedEditNotes = "追加投影は読取専用。変更・新規保存を拒否し、未変更部分は保持。";

using enum CapabilityOperation;
using enum CapabilityStatus;

// One entry per run of rows that differ only in feature: the features are
// separated by spaces, and so are the evidence ids.
struct Entry {
    // Ids are separated by exactly one space, as words expects, and each becomes a row of its own.
    std::string_view features;
    CapabilityOperation operation;
    bool strict;
    // Holds for this entry's operation and profile alone: in pptx, CHT-001 is partial for read but
    // preserveOnly for edit.
    CapabilityStatus status;
    // Each id must exist in evidenceRows, or features throws for the whole format.
    std::string_view evidence;
    std::string_view notes;
};

// The first entry stands for four rows, one for each of its features, all citing E01; the
// Transitional read entry of CHT-001 is one row that cites both E04 and E29. No combination of
// feature, operation and profile occurs twice in this table, and nothing here checks that when an
// entry is added. Rows are published in the order written.
constexpr std::array pptxEntries = {
    Entry{"TXT-001 TXT-003 TXT-008 PKG-004", read, false, partial, "E01", readNotes},
    Entry{"PKG-004", read, true, partial, "E02", "Strict名前空間の包装と本文を読む。Transitionalへの変換はしない。"},
    Entry{"IMG-001 TBL-001", read, false, partial, "E03", readNotes},
    Entry{"OBJ-011", read, false, partial, "E04", "未解釈のobjectを警告付きで保持する。内容は解釈しない。"},
    Entry{"CHT-001", read, false, partial, "E04 E29", "系列・軸・凡例とキャッシュ値を読む。描画と再計算はしない。"},
    Entry{"IO-008", preserve, false, supported, "E05", unchangedNotes},
    Entry{"IO-008", preserve, true, supported, "E06", unchangedNotes},
    Entry{"CHT-001", preserve, false, partial, "E05", "チャートXMLと関連パーツを原本bytesで保持する。"},
    Entry{"OBJ-009", preserve, false, partial, "E08", "未知の要素とパーツを原本のまま保持。意味は解釈しない。"},
    Entry{"TXT-002", edit, false, partial, "E09", "変更した本文だけを書き直し他のパーツと名前空間を保持する。"},
    Entry{"OBJ-009", edit, false, partial, "E09", "未知の内容を残したまま既知要素を編集。未知内容の編集は拒否する。"},
    Entry{"PKG-004", edit, true, partial, "E10", "Strict名前空間のまま部分編集する。Transitionalへの変換はしない。"},
    Entry{"CHT-001", edit, false, preserveOnly, "E11",
          "別スライドの既知要素を位置変更してもチャートXMLを保持。チャートそのものの編集ではない。"},
    Entry{"IMG-001", edit, false, partial, "E13", "画像差替え時も元パーツを保持。画像の削除・外部参照編集は拒否する。"},
    Entry{"SEC-006", preserve, false, partial, "E14",
          "署名付き資料の未変更保存でbytesを保つ。署名の検証・再署名はしない。"},
    Entry{"SEC-006", edit, false, unsupported, "E15", "署名パーツがある資料の編集保存を拒否する。"},
    Entry{"OBJ-011", edit, false, unsupported, "E16", "未解釈objectとテーマの変更保存を拒否する。"},
    Entry{"TXT-001 IMG-001 TBL-001", create, false, partial, "E17", createNotes},
    Entry{"MTA-008", inspect, false, partial, "E18",
          "原本XML/relationshipの参照と未知scopeを列挙。非XML内部・モデル変更後のgraphは未解釈。"},
    Entry{"IO-009", edit, false, partial, "E19", "保存計画で原本複写と変更パーツを示す。計画外の最適化はしない。"},
    Entry{
        "DOC-004", edit, false, partial, "E20 E21",
        "同文書内の複製と別PPTXからの取り込み。他スライドへのリンクは対応表が必要で、外部資源・図表・tagsは拒否する。"},
    Entry{"DOC-004", edit, true, partial, "E22", "Strict同士に限り複製・取り込みする。プロファイルの混在は拒否する。"},
    Entry{"TXT-009 TXT-020", read, false, partial, "E27", textFieldNotes},
    Entry{"PNT-002 GEO-004 PNT-009", read, false, partial, "E28", paintNotes},
    Entry{"STY-001 CHT-004 CHT-006 CHT-007 OBJ-001", read, false, partial, "E29", inheritedNotes},
    Entry{"TXT-009 TXT-020", edit, false, partial, "E30", textFieldEditNotes},
    Entry{"PNT-002 GEO-004 PNT-009 CHT-004", edit, false, unsupported, "E31", projectionEditNotes},
    Entry{"TXT-009 TXT-020", read, true, partial, "E32", textFieldNotes},
    Entry{"PNT-002 GEO-004 PNT-009", read, true, partial, "E33", paintNotes},
    Entry{"STY-001 CHT-001 CHT-004 CHT-006 CHT-007 OBJ-001", read, true, partial, "E34", inheritedNotes},
    Entry{"TXT-009 TXT-020", edit, true, partial, "E35", textFieldEditNotes},
    Entry{"PNT-002 GEO-004 PNT-009 CHT-004", edit, true, unsupported, "E36", projectionEditNotes},
    Entry{"PNT-004 PNT-005 PNT-006", read, false, partial, "E37 E44", advancedFillNotes},
    Entry{"IMG-003 TBL-004", read, false, partial, "E37", advancedFillNotes},
    Entry{"ANI-001", read, false, partial, "E38 E44", timingNotes},
    Entry{"ANI-002", read, false, partial, "E38", timingNotes},
    Entry{"ANI-005", read, false, partial, "E38 E44", timingNotes},
    Entry{"MED-001", read, false, partial, "E38 E44 E45", timingNotes},
    Entry{"REV-001", read, false, partial, "E38 E44", timingNotes},
    Entry{"PNT-004 PNT-005 PNT-006 IMG-003 ANI-001 ANI-002 ANI-005 MED-001 REV-001", edit, false, unsupported, "E39",
          advancedEditNotes},
    Entry{"PNT-004 PNT-005 PNT-006 IMG-003 TBL-004", read, true, partial, "E40", advancedFillNotes},
    Entry{"ANI-001 ANI-002 ANI-005 MED-001 REV-001", read, true, partial, "E41", timingNotes},
    Entry{"PNT-004 PNT-005 PNT-006 IMG-003 ANI-001 ANI-002 ANI-005 MED-001 REV-001", edit, true, unsupported, "E42",
          advancedEditNotes},
    Entry{"REV-002", read, false, preserveOnly, "E45",
          "新形式コメントのpart/XML/参照を記述として返す。返信・解決・mentionsの意味モデルは未提供。"},
};

// Complete in itself: nothing from pptxEntries is added for macro decks, so a feature absent here
// has no row for pptm. The four entries name one feature each and expand to four rows, all with
// the Transitional profile.
constexpr std::array pptmEntries = {
    Entry{"IO-008", preserve, false, supported, "E07", unchangedNotes},
    Entry{"SEC-005", edit, false, preserveOnly, "E12",
          "metadata変更時に元VBA bytesを保持。実マクロの解釈・実行・新規生成・除去は提供しない。"},
    Entry{"SEC-005", preserve, false, partial, "E07",
          "架空VBAパーツを未変更で全bytes保持。実マクロの動作を証明しない。"},
    Entry{"DOC-004", edit, false, partial, "E23", "同文書内の複製とVBA原本保持。別資料へのマクロ移植は拒否。"},
};

// Splits at single spaces: "E04 E29" has its space at 3, so it yields "E04", goes on with "E29",
// finds no further space and takes the rest. An empty text gives no words and a trailing space
// adds none, but a leading or doubled space gives an empty word. The results are views into the
// caller's text and last only as long as it does.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        result.push_back(text.substr(0, end));
        // The last word needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text and the loop would not end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return result;
}

// Searches the published rows in order. The reference points into the vector that evidence keeps
// until the program ends, so it stays valid after the return.
const CapabilityEvidence& evidenceRow(std::string_view id) {
    for (const CapabilityEvidence& row : evidence()) {
        if (row.id.str() == id) return row;
    }
    // Turns a mistyped id in a table into an error when its format is queried, instead of a row
    // that lacks evidence.
    throw std::logic_error("unknown evidence id");  // the tables above name only listed rows
}

// A template because the two tables differ in length, which is part of the type of a std::array; N
// is deduced from the argument.
template <std::size_t N>
std::vector<FeatureCapability> rowsOf(const std::array<Entry, N>& entries) {
    std::vector<FeatureCapability> result;
    for (const Entry& entry : entries) {
        // Looked up once for an entry and then copied into each of its rows, so all its features
        // cite the same evidence in the same order.
        std::vector<CapabilityEvidence> cited;
        for (const std::string_view id : words(entry.evidence)) cited.push_back(evidenceRow(id));
        for (const std::string_view feature : words(entry.features)) {
            result.push_back(
                FeatureCapability{FeatureID(std::string(feature)),
                                  entry.strict ? CapabilityProfile::ooxmlStrict : CapabilityProfile::ooxmlTransitional,
                                  entry.operation, entry.status, cited, CanonicalText(std::string(entry.notes))});
        }
    }
    return result;
}

}  // namespace

// Returns the same vector to every caller. It is filled on the first call, which the language
// guards against concurrent first use, and is const afterwards, so references to its rows may be
// held.
const std::vector<CapabilityEvidence>& evidence() {
    static const std::vector<CapabilityEvidence> rows = [] {
        std::vector<CapabilityEvidence> result;
        // Copies the views and the fixture's two fields into owned texts, so the rows keep nothing
        // of the temporary list, which ends with this loop.
        for (const EvidenceRow& row : evidenceRows()) {
            result.push_back(CapabilityEvidence{CanonicalText(std::string(row.id)),
                                                CanonicalText(std::string(row.fixture->name)),
                                                CanonicalText(std::string(row.fixture->sha256)),
                                                CanonicalText(std::string(row.test)), CanonicalText(row.scope)});
        }
        return result;
    }();
    return rows;
}

// Expands the table anew on each call and returns it by value, so a caller may change its copy.
// Any other format gets an empty list, which is not the same as rows with the status unsupported.
std::vector<FeatureCapability> features(PresentationFormat format) {
    if (format == PresentationFormat::pptx) return rowsOf(pptxEntries);
    if (format == PresentationFormat::pptm) return rowsOf(pptmEntries);
    return {};
}

}  // namespace SlidePPTX::PPTXFeatureCapabilities
