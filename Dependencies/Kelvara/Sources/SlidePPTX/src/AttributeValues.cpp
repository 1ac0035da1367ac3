#include "AttributeValues.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace SlidePPTX {

bool isNonFiniteNumber(const std::optional<std::string>& text) {
    if (!text || text->empty() || std::isspace(static_cast<unsigned char>(text->front()))) return false;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(text->c_str(), &end, cLocale);
    return end == text->c_str() + text->size() && !std::isfinite(value);
}

}  // namespace SlidePPTX
