#include "Orvessa/PresentationSVG/SVGImageError.hpp"

namespace Orvessa::PresentationSVG {
namespace {

std::string descriptionOf(SVGImageError::Kind kind, const std::string& detail) {
    switch (kind) {
        case SVGImageError::Kind::invalidGeometry:
            return "SVGの座標・書式を解釈できません: " + detail;
        case SVGImageError::Kind::limitExceeded:
            return "SVGの解析上限を超えました: " + detail;
        case SVGImageError::Kind::invalidXML:
            return "SVGのXMLが不正、またはSVGのルート要素がありません。";
        case SVGImageError::Kind::forbiddenDeclaration:
            break;
    }
    return "SVGのDTD・実体宣言には対応していません。外部データは取得しません。";
}

}  // namespace

SVGImageError::SVGImageError(Kind kind, std::string detail)
    : std::runtime_error(descriptionOf(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

SVGImageError SVGImageError::invalidGeometry(std::string detail) {
    return SVGImageError(Kind::invalidGeometry, std::move(detail));
}

SVGImageError SVGImageError::limitExceeded(std::string detail) {
    return SVGImageError(Kind::limitExceeded, std::move(detail));
}

SVGImageError SVGImageError::invalidXML() {
    return SVGImageError(Kind::invalidXML, {});
}

SVGImageError SVGImageError::forbiddenDeclaration() {
    return SVGImageError(Kind::forbiddenDeclaration, {});
}

}  // namespace Orvessa::PresentationSVG
