#pragma once
// Children of a part's root that the readers do not interpret: each stays in
// the source package, which the writer copies, and is reported once so users
// know it was not read. The test looks at local names only, whatever the
// namespace.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <SlideCore/MarkupNode.hpp>
#include <SlidePPTX/ReaderCore.hpp>

#include "ReaderWarnings.hpp"

namespace SlidePPTX {

inline constexpr std::string_view keptUnreadMessage = "未対応の要素を原本に保持します";

inline void reportUnreadChildren(const ReaderCore& reader, const SlideCore::MarkupNode& root,
                                 std::initializer_list<std::string_view> known, std::string_view part) {
    for (const SlideCore::MarkupNode::Pointer& child : root.children()) {
        if (std::find(known.begin(), known.end(), child->name()) != known.end()) continue;
        warn(reader, SlideCore::SlideWarning::Code::unsupportedContent, part, child->name(), keptUnreadMessage);
    }
}

}  // namespace SlidePPTX
