/*
 * Checks package part names with character searches and a walk over the "/" segments, the writing
 * rule being built on the reading rule so that it can only be stricter.
 */
#include "PartNameRules.hpp"

#include <Platform/Text.hpp>

namespace SlideCore::PartNameRules {
namespace {

bool isValidUTF8(std::string_view text) {
    return Platform::repairUTF8(text) == text;
}

// Calls `visit` with every "/"-separated segment, empty ones included; stops at the first false.
template <class Visit>
bool allSegments(std::string_view name, Visit visit) {
    for (;;) {
        const std::size_t slash = name.find('/');
        if (!visit(name.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

bool isReadable(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // The length 3 is explicit because a plain C string would end at the NUL and lose the ":".
    if (name.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos) return false;
    if (name.find("//") != std::string_view::npos) return false;
    if (!allSegments(name, [](std::string_view segment) { return segment != "." && segment != ".."; })) return false;
    return isValidUTF8(name);
}

bool isWritable(std::string_view name) {
    if (name.size() > 65'535 || !isReadable(name)) return false;
    // isReadable lets "ppt/" through; its segments are "ppt" and "", and the empty one fails here.
    return allSegments(name, [](std::string_view segment) { return !segment.empty(); });
}

}  // namespace SlideCore::PartNameRules
