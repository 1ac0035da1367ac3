#include <SlideODP/FeatureCapabilities.hpp>

#include <array>
#include <string_view>

namespace SlideODP::ODPFeatureCapabilities {

using namespace SlideCore;

namespace {

// SHA-256 of the fixtures in the module's tests/fixtures folder; a test
// recomputes them.
constexpr std::string_view stylesFixtureSHA256 = "af71f1694dacf5705e0797087c93f8eda3f6c42d78a578b2bd2bee0751537ceb";
constexpr std::string_view libreOfficeFixtureSHA256 =
    "2eb0de59acd6a72d4d7fcda266686d30f674086729ded22e489ea6681d8bfe62";

constexpr std::string_view basicNotes =
    "指定ODF 1.3 fixtureで基本値を投影。named/master継承を直接値へ埋めない。書込と外観は未提供。";
constexpr std::string_view styleNotes =
    "default/named/automatic/drawing-page masterのpropertyと出典の限定解決。placeholder・外観・編集は対象外。";
constexpr std::string_view producerNotes =
    "LibreOffice生成の指定fixtureで本文・notesを確認。ODF 1.4全要素への対応を意味しない。";
constexpr std::string_view tableNotes =
    "value-type/字句キャッシュ/通貨/原本formulaを表示文字と別に読む。書式・式の評価なし。";

struct Row {
    std::string_view feature;
    bool odf14;
    std::size_t evidence;  // position in evidence()
    std::string_view notes;
};

constexpr std::array<Row, 12> rows = {{
    {"DOC-001", false, 0, basicNotes},
    {"DOC-009", false, 0, basicNotes},
    {"TXT-001", false, 0, basicNotes},
    {"TXT-003", false, 0, basicNotes},
    {"IMG-001", false, 0, basicNotes},
    {"STY-007", false, 1, styleNotes},
    {"STY-008", false, 1, styleNotes},
    {"STY-010", false, 1, styleNotes},
    {"TXT-001", true, 2, producerNotes},
    {"DOC-009", true, 2, producerNotes},
    {"TBL-002", false, 3, tableNotes},
    {"TBL-010", false, 3, tableNotes},
}};

}  // namespace

const std::vector<CapabilityEvidence>& evidence() {
    static const std::vector<CapabilityEvidence> rows = {
        {"E24", "styles.odp", stylesFixtureSHA256, "odpBasicReadPreservesOriginalAndSeparatesInheritedValues",
         "ODF "
         "1.3架空fixtureのページ寸法、本文・空白・tab・リンク、automatic直接書式、画像bytes、表表示文字、notesを照合。"
         "外観・保存は対象外。"},
        {"E25", "styles.odp", stylesFixtureSHA256, "odpStylesResolveDirectNamedAutomaticAndMaster",
         "familyとautomatic scopeを分離しdefault/named parent/master/direct "
         "propertyの値と出典を照合。placeholder外観は対象外。"},
        {"E26", "libreoffice.odp", libreOfficeFixtureSHA256, "libreOfficeODPProducerIsReadableWithLocatedWarnings",
         "LibreOffice 26.2.3.2が架空PPTXから生成した2枚のODF 1.4で本文とnotesを照合。custom "
         "geometryはopaqueの表示文字投影。外観は未検証。"},
        {"E43", "styles.odp", stylesFixtureSHA256, "odpTypedCellsKeepLexicalValuesAndFormulaSeparateFromText",
         "架空ODF 1.3にfloat/boolean/式を追加し、字句値と表示文字を分離。数値解釈不可をnilで示す。再計算なし。"},
    };
    return rows;
}

std::vector<FeatureCapability> features(PresentationFormat format) {
    if (format != PresentationFormat::odp) return {};
    std::vector<FeatureCapability> result;
    for (const Row& row : rows) {
        result.push_back(FeatureCapability{FeatureID(std::string(row.feature)),
                                           row.odf14 ? CapabilityProfile::odf14 : CapabilityProfile::odf13,
                                           CapabilityOperation::read,
                                           CapabilityStatus::partial,
                                           {evidence()[row.evidence]},
                                           row.notes});
    }
    return result;
}

}  // namespace SlideODP::ODPFeatureCapabilities
