#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>
#include <Platform/Hashing.hpp>

namespace OOXMLCore {

// The one error type of the package core. The payload strings are its whole wording;
// description() is its generic text form, and what() joins the case name and the
// payloads for logs and test output only.
class OOXMLError : public std::exception {
public:
    // Declaration order is part of the type: it feeds hashing.
    enum class Kind {
        corruptedContainer,
        missingEntry,
        crcMismatch,
        malformedXML,
        unsupportedForWriting,
    };

    static OOXMLError corruptedContainer(std::string detail) {
        return OOXMLError(Kind::corruptedContainer, std::move(detail), {}, {});
    }
    static OOXMLError missingEntry(std::string name) { return OOXMLError(Kind::missingEntry, {}, std::move(name), {}); }
    static OOXMLError crcMismatch(std::string entry) { return OOXMLError(Kind::crcMismatch, {}, std::move(entry), {}); }
    static OOXMLError malformedXML(std::string part, std::string detail) {
        return OOXMLError(Kind::malformedXML, std::move(detail), {}, std::move(part));
    }
    static OOXMLError unsupportedForWriting(std::string detail) {
        return OOXMLError(Kind::unsupportedForWriting, std::move(detail), {}, {});
    }

    Kind kind() const noexcept { return kind_; }
    // corruptedContainer, malformedXML, unsupportedForWriting; empty otherwise.
    const std::string& detail() const noexcept { return detail_; }
    // The entry name of missingEntry and crcMismatch; empty otherwise.
    const std::string& entry() const noexcept { return entry_; }
    // The package path of malformedXML; empty otherwise.
    const std::string& part() const noexcept { return part_; }

    /// The generic text form, built by the error itself: the case name, then the
    /// payloads in parentheses, each quoted and labelled as the case declares
    /// them, for example malformedXML(part: "a.xml", detail: "bad") or
    /// missingEntry("ppt/slides/slide9.xml").
    std::string description() const;

    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const OOXMLError& a, const OOXMLError& b) noexcept {
        return a.kind_ == b.kind_ && a.part_ == b.part_ && a.entry_ == b.entry_ && a.detail_ == b.detail_;
    }

    /// The case name, for example "malformedXML" (null-terminated).
    static const char* kindName(Kind kind) noexcept;

private:
    OOXMLError(Kind kind, std::string detail, std::string entry, std::string part)
        : kind_(kind), detail_(std::move(detail)), entry_(std::move(entry)), part_(std::move(part)) {
        message_ = std::string(kindName(kind_)) + ": ";
        if (kind_ == Kind::malformedXML)
            message_ += part_ + ": " + detail_;
        else if (kind_ == Kind::missingEntry || kind_ == Kind::crcMismatch)
            message_ += entry_;
        else
            message_ += detail_;
    }

    Kind kind_;
    std::string detail_;
    std::string entry_;
    std::string part_;
    std::string message_;
};

constexpr std::array<std::pair<OOXMLError::Kind, std::string_view>, 5> enumerationCases(OOXMLError::Kind) {
    using Kind = OOXMLError::Kind;
    return {{
        {Kind::corruptedContainer, "corruptedContainer"},
        {Kind::missingEntry, "missingEntry"},
        {Kind::crcMismatch, "crcMismatch"},
        {Kind::malformedXML, "malformedXML"},
        {Kind::unsupportedForWriting, "unsupportedForWriting"},
    }};
}

inline const char* OOXMLError::kindName(Kind kind) noexcept {
    return Platform::toString(kind).data();  // the table's texts are literals
}

}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::OOXMLError> {
    std::size_t operator()(const OOXMLCore::OOXMLError& error) const noexcept {
        // Case index first, then the payload strings in declaration order.
        std::size_t seed = static_cast<std::size_t>(error.kind());
        auto mix = [&seed](const std::string& text) { Platform::hashCombine(seed, text); };
        switch (error.kind()) {
            case OOXMLCore::OOXMLError::Kind::missingEntry:
            case OOXMLCore::OOXMLError::Kind::crcMismatch:
                mix(error.entry());
                break;
            case OOXMLCore::OOXMLError::Kind::malformedXML:
                mix(error.part());
                mix(error.detail());
                break;
            default:
                mix(error.detail());
                break;
        }
        return seed;
    }
};
