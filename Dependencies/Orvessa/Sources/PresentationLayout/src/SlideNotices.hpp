#pragma once
// The notices of the slide being laid out, each kept once: a notice equal in
// code, message, slide and element to one already listed is dropped.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>

namespace Orvessa::PresentationLayout {

class SlideNotices {
public:
    /// Starts the list of the slide `slideID` with the notices the inheritance step gave it.
    void start(std::string slideID, std::vector<PresentationModel::LayoutNotice> inherited);
    /// Records a notice on the current slide unless an equal one is there.
    void add(std::string_view code, std::string message, const std::optional<std::string>& elementID);
    /// The slide's list, which is left empty.
    std::vector<PresentationModel::LayoutNotice> take();

private:
    void keep(PresentationModel::LayoutNotice notice);

    std::string slideID_;
    std::vector<PresentationModel::LayoutNotice> notices_;
    // Beside notices_ so a repeat is found without walking the list.
    std::unordered_set<std::string> keys_;
};

}  // namespace Orvessa::PresentationLayout
