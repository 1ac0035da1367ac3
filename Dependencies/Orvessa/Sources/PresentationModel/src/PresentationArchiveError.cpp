/*
 * Carries a failure of the archive format as an exception that holds its kind, the raw detail and
 * a finished Japanese message; the named factories below pick the kind.
 */
#include "Orvessa/PresentationModel/PresentationArchiveError.hpp"

namespace Orvessa::PresentationModel {
namespace {

std::string descriptionOf(PresentationArchiveError::Kind kind, const std::string& detail) {
    switch (kind) {
        case PresentationArchiveError::Kind::invalid:
            return "中間形式の情報が不正です: " + detail;
        case PresentationArchiveError::Kind::limit:
            return "中間形式の上限を超えました: " + detail;
        case PresentationArchiveError::Kind::unsupportedVersion:
            break;
    }
    // The version message takes no detail, so its case leaves the switch and ends here.
    return "中間形式またはレイアウトの版を読み取れません。";
}

}  // namespace

// The base is built before the members, so the message reads the detail before it is moved away.
PresentationArchiveError::PresentationArchiveError(Kind kind, std::string detail)
    : std::runtime_error(descriptionOf(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

PresentationArchiveError PresentationArchiveError::invalid(std::string detail) {
    return PresentationArchiveError(Kind::invalid, std::move(detail));
}

PresentationArchiveError PresentationArchiveError::limit(std::string detail) {
    return PresentationArchiveError(Kind::limit, std::move(detail));
}

PresentationArchiveError PresentationArchiveError::unsupportedVersion() {
    return PresentationArchiveError(Kind::unsupportedVersion, {});
}

}  // namespace Orvessa::PresentationModel
