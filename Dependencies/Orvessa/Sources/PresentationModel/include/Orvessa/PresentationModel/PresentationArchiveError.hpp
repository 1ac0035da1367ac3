#pragma once
// The error of the scene archive: a broken consistency rule, a limit exceeded
// (or itself negative), or a format or schema version that cannot be read.
// Details are fixed words naming what is wrong; the text is the sentence shown to people.
#include <stdexcept>
#include <string>

namespace Orvessa::PresentationModel {

class PresentationArchiveError : public std::runtime_error {
public:
    enum class Kind { invalid, limit, unsupportedVersion };

    static PresentationArchiveError invalid(std::string detail);
    static PresentationArchiveError limit(std::string detail);
    static PresentationArchiveError unsupportedVersion();

    Kind kind() const { return kind_; }
    /// Empty for unsupportedVersion.
    const std::string& detail() const { return detail_; }
    /// The same text as what().
    std::string description() const { return what(); }

private:
    PresentationArchiveError(Kind kind, std::string detail);

    Kind kind_;
    std::string detail_;
};

}  // namespace Orvessa::PresentationModel
