#pragma once
// Why an SVG picture was refused: coordinates or syntax that cannot be read, a
// limit of the parse reached, XML that is not an SVG document, or a document
// type or entity declaration. Its text is the sentence shown to people.
#include <stdexcept>
#include <string>

namespace Orvessa::PresentationSVG {

class SVGImageError : public std::runtime_error {
public:
    enum class Kind { invalidGeometry, limitExceeded, invalidXML, forbiddenDeclaration };

    /// `detail` names what could not be read, for example "viewBox".
    static SVGImageError invalidGeometry(std::string detail);
    /// `detail` names the limit, for example "パス命令数".
    static SVGImageError limitExceeded(std::string detail);
    static SVGImageError invalidXML();
    static SVGImageError forbiddenDeclaration();

    Kind kind() const { return kind_; }
    /// Empty for invalidXML and forbiddenDeclaration.
    const std::string& detail() const { return detail_; }
    /// The same text as what().
    std::string description() const { return what(); }

private:
    SVGImageError(Kind kind, std::string detail);

    Kind kind_;
    std::string detail_;
};

}  // namespace Orvessa::PresentationSVG
