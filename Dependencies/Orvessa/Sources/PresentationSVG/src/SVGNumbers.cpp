#include "SVGNumbers.hpp"

#include <cmath>

#include <Orvessa/PresentationSVG/SVGImageError.hpp>
#include <Platform/Numbers.hpp>

namespace Orvessa::PresentationSVG {
namespace {

bool isSeparator(char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ' || byte == ',';
}

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

void SVGNumbers::separators() {
    while (!atEnd() && isSeparator(peek())) advance();
}

std::size_t SVGNumbers::skipDigits() {
    const std::size_t start = index_;
    while (!atEnd() && isDigit(peek())) advance();
    return index_ - start;
}

double SVGNumbers::number() {
    separators();
    const std::size_t start = index_;
    if (!atEnd() && (peek() == '+' || peek() == '-')) advance();
    std::size_t digits = skipDigits();
    if (!atEnd() && peek() == '.') {
        advance();
        digits += skipDigits();
    }
    if (digits == 0) throw SVGImageError::invalidGeometry("数値");
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
        advance();
        if (!atEnd() && (peek() == '+' || peek() == '-')) advance();
        if (skipDigits() == 0) throw SVGImageError::invalidGeometry("数値の指数");
    }
    const std::optional<double> value = Platform::parseDouble(bytes_.substr(start, index_ - start));
    if (!value || !(std::fabs(*value) <= coordinateLimit)) {
        throw SVGImageError::invalidGeometry("有限な座標の上限");
    }
    return *value;
}

bool SVGNumbers::flag() {
    separators();
    if (atEnd() || (peek() != '0' && peek() != '1')) throw SVGImageError::invalidGeometry("arc flag");
    const bool value = peek() == '1';
    advance();
    return value;
}

std::vector<double> SVGNumbers::list(std::string_view text) {
    SVGNumbers scanner(text);
    std::vector<double> numbers;
    scanner.separators();
    while (!scanner.atEnd()) {
        numbers.push_back(scanner.number());
        scanner.separators();
    }
    return numbers;
}

double SVGNumbers::single(std::string_view text) {
    SVGNumbers scanner(text);
    const double value = scanner.number();
    scanner.separators();
    if (!scanner.atEnd()) throw SVGImageError::invalidGeometry("数値または単位");
    return value;
}

}  // namespace Orvessa::PresentationSVG
