/*
 * Turns an error kind into the Japanese sentence that what() returns, and keeps the kind beside
 * it.
 */
#include "Orvessa/PresentationRendering/RenderError.hpp"

namespace Orvessa::PresentationRendering {
namespace {

const char* descriptionOf(RenderError::Kind kind) {
    switch (kind) {
        case RenderError::Kind::invalidSize:
            return "出力するスライドの寸法が不正、または上限を超えています。";
        case RenderError::Kind::bitmapUnavailable:
            return "描画用の画像を作成できません。";
        case RenderError::Kind::outputUnavailable:
            return "出力データを作成できません。";
        // Shares the return after the switch, so a value outside the enumerators still gets a
        // text.
        case RenderError::Kind::emptyDocument:
            break;
    }
    return "出力対象のスライドがありません。";
}

}  // namespace

RenderError::RenderError(Kind kind) : std::runtime_error(descriptionOf(kind)), kind_(kind) {}

}  // namespace Orvessa::PresentationRendering
