#include <PresentationModel/PresentationThemeError.hpp>

#include <OOXMLCore/OOXMLError.hpp>
#include <Platform/Text.hpp>

#include <cstdio>
#include <functional>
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

// A string in double quotes with backslash escapes, so that a payload holding
// quotes or line breaks stays readable and unambiguous.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escape[12];
                    std::snprintf(escape, sizeof escape, "\\u{%x}",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string describe(Kind kind, const std::string& part, const std::string& detail) {
    std::string text(toString(kind));
    if (hasPart(kind)) return text + "(part: " + quoted(part) + ", detail: " + quoted(detail) + ")";
    if (hasDetail(kind)) return text + "(" + quoted(detail) + ")";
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
            return unsupportedFormat("this package cannot be written back: " + error.detail());
    }
    return invalidPackage(error.what());
}

PresentationThemeError PresentationThemeError::wrapping(const std::exception& error) {
    if (const auto* own = dynamic_cast<const PresentationThemeError*>(&error)) return *own;
    if (const auto* package = dynamic_cast<const OOXMLCore::OOXMLError*>(&error)) return wrapping(*package);
    return invalidPackage(error.what());
}

bool operator==(const PresentationThemeError& a, const PresentationThemeError& b) {
    return a.kind_ == b.kind_ && Platform::canonicallyEqual(a.part_, b.part_) &&
           Platform::canonicallyEqual(a.detail_, b.detail_);
}

std::string_view toString(PresentationThemeError::Kind kind) {
    switch (kind) {
        case Kind::unsupportedFormat:
            return "unsupportedFormat";
        case Kind::legacyBinaryPresentation:
            return "legacyBinaryPresentation";
        case Kind::encryptedPresentation:
            return "encryptedPresentation";
        case Kind::invalidPackage:
            return "invalidPackage";
        case Kind::malformedXML:
            return "malformedXML";
        case Kind::invalidTheme:
            return "invalidTheme";
        case Kind::themeFolderUnavailable:
            return "themeFolderUnavailable";
        case Kind::permissionDenied:
            return "permissionDenied";
        case Kind::validationFailed:
            return "validationFailed";
        case Kind::writeFailed:
            return "writeFailed";
    }
    return "unknown";
}

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::PresentationThemeError>::operator()(
    const PresentationModel::PresentationThemeError& error) const {
    // The case's position first, then the payload strings in order.
    std::size_t seed = static_cast<std::size_t>(error.kind());
    auto mix = [&seed](const std::string& text) {
        seed ^= Platform::canonicalHash(text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(error.part());
    mix(error.detail());
    return seed;
}
