#include "FileNumber.hpp"

#include <Platform/UTF8.hpp>

#include <unicode/uchar.h>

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
    std::optional<std::size_t> runStart;
    for (std::size_t offset = 0; offset < name.size();) {
        const auto decoded = Platform::UTF8::decodeScalar(name, offset);
        const bool numeric =
            decoded.valid && u_getNumericValue(static_cast<UChar32>(decoded.scalar)) != U_NO_NUMERIC_VALUE;
        if (numeric && !runStart)
            runStart = offset;
        else if (!numeric && runStart)
            return std::string(name.substr(*runStart, offset - *runStart));
        offset += decoded.length;
    }
    if (!runStart) return std::nullopt;
    return std::string(name.substr(*runStart));
}

}  // namespace PPTXAdapter
