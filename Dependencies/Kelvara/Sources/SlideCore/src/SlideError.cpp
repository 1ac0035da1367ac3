/*
 * Builds error values that carry a kind, the payload belonging to that kind and a ready-made
 * Japanese message. Each factory sets the kind first, moves its arguments into the payload fields
 * and calls describe() last, because the message is put together from those fields. Equality looks
 * at the kind and the payload but not at the message. A new kind therefore needs a factory, a case
 * in describe() and, if it brings a new field, a term in operator==.
 */
#include "SlideCore/SlideError.hpp"

#include <utility>

#include <Platform/Text.hpp>

namespace SlideCore {

SlideError SlideError::noCodec(PresentationFormat format) {
    SlideError error(Kind::noCodec);
    error.format_ = format;
    // describe() returns a reference to the local error, and the by-value return type copies it
    // before the local goes away.
    return error.describe();
}

SlideError SlideError::unsupportedContainer(std::string container) {
    SlideError error(Kind::unsupportedContainer);
    error.detail_ = std::move(container);
    return error.describe();
}

SlideError SlideError::corruptedPackage(std::string what) {
    SlideError error(Kind::corruptedPackage);
    error.detail_ = std::move(what);
    return error.describe();
}

// Both strings are needed: part_ appears in the parentheses of the message and detail_ after the
// colon.
SlideError SlideError::invalidXML(std::string part, std::string detail) {
    SlideError error(Kind::invalidXML);
    error.part_ = std::move(part);
    error.detail_ = std::move(detail);
    return error.describe();
}

// The part name is stored in detail_, not in part_, and describe() reads it from there. Moving it
// to part_ here alone would leave the message without a name.
SlideError SlideError::missingPart(std::string part) {
    SlideError error(Kind::missingPart);
    error.detail_ = std::move(part);
    return error.describe();
}

SlideError SlideError::invalidRelationship(std::string part, std::string detail) {
    SlideError error(Kind::invalidRelationship);
    error.part_ = std::move(part);
    error.detail_ = std::move(detail);
    return error.describe();
}

SlideError SlideError::limitExceeded(std::string limit) {
    SlideError error(Kind::limitExceeded);
    error.detail_ = std::move(limit);
    return error.describe();
}

SlideError SlideError::invalidModel(std::string what) {
    SlideError error(Kind::invalidModel);
    error.detail_ = std::move(what);
    return error.describe();
}

SlideError SlideError::slideNotFound(std::string id) {
    SlideError error(Kind::slideNotFound);
    error.id_ = std::move(id);
    return error.describe();
}

SlideError SlideError::elementNotFound(std::string id) {
    SlideError error(Kind::elementNotFound);
    error.id_ = std::move(id);
    return error.describe();
}

// The message puts its own "." before the extension, so pass "key" rather than ".key", which would
// read "..key". The two values are not compared here; the caller decides that they do not match.
SlideError SlideError::outputFormatMismatch(PresentationFormat format, std::string fileExtension) {
    SlideError error(Kind::outputFormatMismatch);
    error.format_ = format;
    error.fileExtension_ = std::move(fileExtension);
    return error.describe();
}

SlideError SlideError::unsafeEdit(std::string why) {
    SlideError error(Kind::unsafeEdit);
    error.detail_ = std::move(why);
    return error.describe();
}

SlideError SlideError::unknownFormat() {
    // With no payload to fill in, describe() can run on the temporary, which lives until the
    // return value has been copied from it.
    return SlideError(Kind::unknownFormat).describe();
}

SlideError SlideError::stalePlan() {
    return SlideError(Kind::stalePlan).describe();
}

// Overwrites description_ from the current fields, so a payload changed afterwards would leave the
// old text in place. Returning the object itself lets the factories end with this call.
SlideError& SlideError::describe() {
    const std::string format(toString(format_));
    // There is no default case, so a compiler that checks enum switches can point out a kind
    // without a message.
    switch (kind_) {
        case Kind::noCodec:
            description_ = format + " のコーデックは登録されていません。";
            break;
        case Kind::unsupportedContainer:
            description_ = "未対応のコンテナ: " + detail_;
            break;
        case Kind::corruptedPackage:
            description_ = "破損したパッケージ: " + detail_;
            break;
        case Kind::invalidXML:
            description_ = "XMLの解析失敗 (" + part_ + "): " + detail_;
            break;
        case Kind::missingPart:
            description_ = "パーツがありません: " + detail_;
            break;
        case Kind::invalidRelationship:
            description_ = "不正な参照 (" + part_ + "): " + detail_;
            break;
        case Kind::limitExceeded:
            description_ = "制限を超えました: " + detail_;
            break;
        case Kind::invalidModel:
            description_ = "モデルが不正です: " + detail_;
            break;
        case Kind::slideNotFound:
            description_ = "スライドがありません: " + id_;
            break;
        case Kind::elementNotFound:
            description_ = "要素がありません: " + id_;
            break;
        case Kind::outputFormatMismatch:
            description_ = "保存形式 " + format + " と保存先の拡張子 ." + fileExtension_ + " が一致しません。";
            break;
        case Kind::unsafeEdit:
            description_ = "安全に保存できない編集: " + detail_;
            break;
        case Kind::unknownFormat:
            description_ = "プレゼンテーションの形式を判定できません。";
            break;
        case Kind::stalePlan:
            description_ =
                "保存計画の作成後に原本・モデル・保存条件・コーデック登録が変わりました。再計画してください。";
            break;
    }
    return *this;
}

// description_ is left out because it is derived from the fields compared here. The strings go
// through canonicallyEqual instead of ==, so code that hashes or sorts errors by raw bytes could
// disagree with this result.
bool operator==(const SlideError& a, const SlideError& b) {
    // Payloads a case does not carry stay at their defaults, so comparing every
    // field compares exactly the case's payloads.
    return a.kind_ == b.kind_ && a.format_ == b.format_ && Platform::canonicallyEqual(a.detail_, b.detail_) &&
           Platform::canonicallyEqual(a.part_, b.part_) && Platform::canonicallyEqual(a.id_, b.id_) &&
           Platform::canonicallyEqual(a.fileExtension_, b.fileExtension_);
}

}  // namespace SlideCore
