#include <SlideCore/SourceNumber.hpp>

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace SlideCore {
namespace {

bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::optional<double> sourceNumber(std::string_view text) {
    if (text.empty() || isLeadingSpace(text.front())) return std::nullopt;
    // An embedded NUL would end strtod's reading early; the text would not be consumed whole.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string terminated(text);
    char* end = nullptr;
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    if (end != terminated.c_str() + terminated.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace SlideCore
