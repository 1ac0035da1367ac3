#pragma once
// The one error through which the engines report failure to the app. It holds
// only the finished detail texts the raising code gives it; the app words it.
#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>

namespace OOXMLCore {
class OOXMLError;
}

namespace PresentationModel {

class PresentationThemeError : public std::exception {
public:
    // Declaration order is part of the type: it feeds hashing.
    enum class Kind {
        unsupportedFormat,
        legacyBinaryPresentation,
        encryptedPresentation,
        invalidPackage,
        malformedXML,
        invalidTheme,
        themeFolderUnavailable,
        permissionDenied,
        validationFailed,
        writeFailed,
        // The package is sound to read but cannot be written back faithfully as a repaired copy
        // (ZIP64, names listed twice, encrypted entries, leading bytes, results past the classic
        // format's limits). Kept apart from unsupportedFormat, which refuses the file at opening.
        unsupportedForWriting,
    };

    static PresentationThemeError unsupportedFormat(std::string detail);
    static PresentationThemeError legacyBinaryPresentation();
    static PresentationThemeError encryptedPresentation();
    static PresentationThemeError invalidPackage(std::string detail);
    static PresentationThemeError malformedXML(std::string part, std::string detail);
    static PresentationThemeError invalidTheme(std::string part, std::string detail);
    static PresentationThemeError themeFolderUnavailable();
    static PresentationThemeError permissionDenied();
    static PresentationThemeError validationFailed(std::string detail);
    static PresentationThemeError writeFailed(std::string detail);
    static PresentationThemeError unsupportedForWriting(std::string detail);

    /// A package-core error converted case by case.
    static PresentationThemeError wrapping(const OOXMLCore::OOXMLError& error);
    /// Any caught error: itself when it already is one, a package-core error
    /// converted, anything else an invalidPackage whose detail is in our words.
    static PresentationThemeError wrapping(const std::exception& error);

    Kind kind() const noexcept { return kind_; }
    /// The part of malformedXML and invalidTheme; empty for the other cases.
    const std::string& part() const noexcept { return part_; }
    /// The one-string payload, or the detail of malformedXML and invalidTheme;
    /// empty for the cases without payload.
    const std::string& detail() const noexcept { return detail_; }

    /// The generic text form, for example: malformedXML(part: "a.xml", detail: "bad").
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    /// Same case and payload strings equal one by one (under canonical equivalence).
    friend bool operator==(const PresentationThemeError& a, const PresentationThemeError& b);

private:
    PresentationThemeError(Kind kind, std::string part, std::string detail);

    Kind kind_;
    std::string part_;
    std::string detail_;
    std::string description_;
};

/// The case names, for example "malformedXML"; toString(kind) gives one.
constexpr std::array<std::pair<PresentationThemeError::Kind, std::string_view>, 11> enumerationCases(
    PresentationThemeError::Kind) {
    using enum PresentationThemeError::Kind;
    return {{
        {unsupportedFormat, "unsupportedFormat"},
        {legacyBinaryPresentation, "legacyBinaryPresentation"},
        {encryptedPresentation, "encryptedPresentation"},
        {invalidPackage, "invalidPackage"},
        {malformedXML, "malformedXML"},
        {invalidTheme, "invalidTheme"},
        {themeFolderUnavailable, "themeFolderUnavailable"},
        {permissionDenied, "permissionDenied"},
        {validationFailed, "validationFailed"},
        {writeFailed, "writeFailed"},
        {unsupportedForWriting, "unsupportedForWriting"},
    }};
}
using Platform::toString;

}  // namespace PresentationModel

template <>
struct std::hash<PresentationModel::PresentationThemeError> {
    std::size_t operator()(const PresentationModel::PresentationThemeError& error) const;
};
