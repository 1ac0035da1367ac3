#include "SlideNotices.hpp"

#include <utility>

namespace Orvessa::PresentationLayout {

namespace {

// The notice's four fields as one text; equal notices give equal keys.
std::string noticeKey(const PresentationModel::LayoutNotice& notice) {
    std::string key = notice.code;
    key += '\0';
    key += notice.message;
    key += '\0';
    key += notice.slideID.value_or("");
    key += notice.slideID ? '\1' : '\0';
    if (notice.elementID) {
        key += '\1';
        key += *notice.elementID;
    }
    return key;
}

}  // namespace

void SlideNotices::start(std::string slideID, std::vector<PresentationModel::LayoutNotice> inherited) {
    slideID_ = std::move(slideID);
    notices_.clear();
    keys_.clear();
    for (auto& notice : inherited) keep(std::move(notice));
}

void SlideNotices::add(std::string_view code, std::string message, const std::optional<std::string>& elementID) {
    keep(PresentationModel::LayoutNotice{std::string(code), std::move(message), slideID_, elementID});
}

std::vector<PresentationModel::LayoutNotice> SlideNotices::take() {
    std::vector<PresentationModel::LayoutNotice> taken = std::move(notices_);
    notices_.clear();
    return taken;
}

void SlideNotices::keep(PresentationModel::LayoutNotice notice) {
    if (keys_.insert(noticeKey(notice)).second) notices_.push_back(std::move(notice));
}

}  // namespace Orvessa::PresentationLayout
