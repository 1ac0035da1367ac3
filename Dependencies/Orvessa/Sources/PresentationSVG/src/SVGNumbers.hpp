#pragma once
// A cursor over the bytes of an SVG attribute that reads numbers and arc flags
// in SVG's ASCII syntax. Items are separated by any run of tab, line feed,
// carriage return, space and comma. Every failure is an SVGImageError.
#include <cstddef>
#include <string_view>
#include <vector>

namespace Orvessa::PresentationSVG {

/// The largest magnitude a number or a point's coordinate may have.
inline constexpr double coordinateLimit = 1e9;

class SVGNumbers {
public:
    /// The text must outlive the cursor.
    explicit SVGNumbers(std::string_view text) : bytes_(text) {}

    /// Advances past any separators.
    void separators();
    /// Skips separators, then reads one number: [+-] digits [. digits] [(e|E) [+-] digits],
    /// finite and at most 1e9 in magnitude. A second "." starts the next number.
    double number();
    /// Skips separators, then reads the single byte "0" or "1": 11 is two flags.
    bool flag();

    bool atEnd() const { return index_ >= bytes_.size(); }
    /// The next byte; only when not atEnd().
    char peek() const { return bytes_[index_]; }
    void advance() { ++index_; }

    /// All numbers of a separated list; empty for an empty or separator-only text.
    static std::vector<double> list(std::string_view text);
    /// Exactly one number, separators allowed around it.
    static double single(std::string_view text);

private:
    std::size_t skipDigits();

    std::string_view bytes_;
    std::size_t index_ = 0;
};

}  // namespace Orvessa::PresentationSVG
