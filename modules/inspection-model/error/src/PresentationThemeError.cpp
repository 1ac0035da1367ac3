#include <PresentationModel/PresentationThemeError.hpp>

#include <OOXMLCore/OOXMLError.hpp>
#include <Platform/Hashing.hpp>
#include <Platform/Text.hpp>

#include <functional>
#include <new>
#include <system_error>
#include <utility>

namespace PresentationModel {

namespace {

using Kind = PresentationThemeError::Kind;

bool hasPart(Kind kind) {
    return kind == Kind::malformedXML || kind == Kind::invalidTheme;
}

bool hasDetail(Kind kind) {
    switch (kind) {
        case Kind::legacyBinaryPresentation:
        case Kind::encryptedPresentation:
        case Kind::themeFolderUnavailable:
        case Kind::permissionDenied:
            return false;
        default:
            return true;
    }
}

std::string describe(Kind kind, const std::string& part, const std::string& detail) {
    std::string text(Platform::toString(kind));
    if (hasPart(kind)) return text + "(part: " + Platform::quoted(part) + ", detail: " + Platform::quoted(detail) + ")";
    if (hasDetail(kind)) return text + "(" + Platform::quoted(detail) + ")";
    return text;
}

}  // namespace

PresentationThemeError::PresentationThemeError(Kind kind, std::string part, std::string detail)
    : kind_(kind), part_(std::move(part)), detail_(std::move(detail)), description_(describe(kind_, part_, detail_)) {}

PresentationThemeError PresentationThemeError::unsupportedFormat(std::string detail) {
    return {Kind::unsupportedFormat, {}, std::move(detail)};
}
PresentationThemeError PresentationThemeError::legacyBinaryPresentation() {
    return {Kind::legacyBinaryPresentation, {}, {}};
}
PresentationThemeError PresentationThemeError::encryptedPresentation() {
    return {Kind::encryptedPresentation, {}, {}};
}
PresentationThemeError PresentationThemeError::invalidPackage(std::string detail) {
    return {Kind::invalidPackage, {}, std::move(detail)};
}
PresentationThemeError PresentationThemeError::malformedXML(std::string part, std::string detail) {
    return {Kind::malformedXML, std::move(part), std::move(detail)};
}
PresentationThemeError PresentationThemeError::invalidTheme(std::string part, std::string detail) {
    return {Kind::invalidTheme, std::move(part), std::move(detail)};
}
PresentationThemeError PresentationThemeError::themeFolderUnavailable() {
    return {Kind::themeFolderUnavailable, {}, {}};
}
PresentationThemeError PresentationThemeError::permissionDenied() {
    return {Kind::permissionDenied, {}, {}};
}
PresentationThemeError PresentationThemeError::validationFailed(std::string detail) {
    return {Kind::validationFailed, {}, std::move(detail)};
}
PresentationThemeError PresentationThemeError::writeFailed(std::string detail) {
    return {Kind::writeFailed, {}, std::move(detail)};
}

PresentationThemeError PresentationThemeError::unsupportedForWriting(std::string detail) {
    return {Kind::unsupportedForWriting, {}, std::move(detail)};
}

PresentationThemeError PresentationThemeError::wrapping(const OOXMLCore::OOXMLError& error) {
    using OOXMLKind = OOXMLCore::OOXMLError::Kind;
    switch (error.kind()) {
        case OOXMLKind::corruptedContainer:
            return invalidPackage(error.detail());
        case OOXMLKind::missingEntry:
            return invalidPackage("missing part " + error.entry());
        case OOXMLKind::crcMismatch:
            return invalidPackage("corrupt entry (CRC mismatch): " + error.entry());
        case OOXMLKind::malformedXML:
            return malformedXML(error.part(), error.detail());
        case OOXMLKind::unsupportedForWriting:
            return unsupportedForWriting(error.detail());
    }
    return invalidPackage(error.what());
}

PresentationThemeError PresentationThemeError::wrapping(const std::exception& error) {
    if (const auto* own = dynamic_cast<const PresentationThemeError*>(&error)) return *own;
    if (const auto* package = dynamic_cast<const OOXMLCore::OOXMLError*>(&error)) return wrapping(*package);
    // Users read this detail: a library's or the system's own text is not for them.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return invalidPackage("it needs more memory than is free");
    if (dynamic_cast<const std::system_error*>(&error)) return invalidPackage("the system could not read it");
    return invalidPackage("its contents could not be understood");
}

bool operator==(const PresentationThemeError& a, const PresentationThemeError& b) {
    return a.kind_ == b.kind_ && Platform::canonicallyEqual(a.part_, b.part_) &&
           Platform::canonicallyEqual(a.detail_, b.detail_);
}

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::PresentationThemeError>::operator()(
    const PresentationModel::PresentationThemeError& error) const {
    // The case's position first, then the payload strings in order.
    std::size_t seed = static_cast<std::size_t>(error.kind());
    auto mix = [&seed](const std::string& text) { Platform::hashMix(seed, Platform::canonicalHash(text)); };
    mix(error.part());
    mix(error.detail());
    return seed;
}
