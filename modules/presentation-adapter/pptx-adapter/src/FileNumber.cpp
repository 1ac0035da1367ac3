#include "FileNumber.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace PPTXAdapter {

namespace {

std::string_view lastSegment(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::string> fileNumber(std::string_view path) {
    const std::string_view name = lastSegment(path);
    const auto length = static_cast<std::int32_t>(name.size());
    std::int32_t runStart = -1;
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 codePoint = 0;
        U8_NEXT(name.data(), offset, length, codePoint);
        const bool numeric = codePoint >= 0 && u_getNumericValue(codePoint) != U_NO_NUMERIC_VALUE;
        if (numeric && runStart < 0)
            runStart = start;
        else if (!numeric && runStart >= 0)
            return std::string(
                name.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(start - runStart)));
    }
    if (runStart < 0) return std::nullopt;
    return std::string(name.substr(static_cast<std::size_t>(runStart)));
}

}  // namespace PPTXAdapter
