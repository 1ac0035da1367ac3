#pragma once
// What a render could only approximate, said in Japanese, for the document
// element the drawn node comes from.
#include <string>
#include <vector>

namespace Orvessa::PresentationRendering {

struct RenderNotice {
    /// The `sourceElementID` of the node concerned.
    std::string elementID;
    std::string message;

    bool operator==(const RenderNotice&) const = default;
};

/// The notices in order with every repeat of an (element, message) pair dropped; the first stays.
std::vector<RenderNotice> uniqueNotices(const std::vector<RenderNotice>& notices);

}  // namespace Orvessa::PresentationRendering
