#pragma once
// The notices the inheritance steps raise while one slide is resolved: each
// said once, in the order first raised, with the slide's identifier.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <Orvessa/PresentationModel/LayoutNotice.hpp>

namespace Orvessa::PresentationLayout {

/// An element identifier for notices; absent for backgrounds.
using NoticeTarget = std::optional<std::string>;

class InheritanceNotices {
public:
    /// Forgets every notice; those raised from now on belong to the slide with this identifier.
    void startSlide(std::string slideID);
    /// Adds a notice unless an equal one is there.
    void warn(std::string code, std::string message, NoticeTarget elementID);
    const std::vector<PresentationModel::LayoutNotice>& list() const { return notices_; }

private:
    std::string slideID_;
    std::vector<PresentationModel::LayoutNotice> notices_;
    /// The code, message and element of every notice in `notices_`.
    std::set<std::tuple<std::string, std::string, NoticeTarget>> keys_;
};

/// Notices worded once, where more than one step raises them.
namespace InheritanceNotice {
inline constexpr std::string_view badColor = "未対応または不正な色指定があります。";
}

}  // namespace Orvessa::PresentationLayout
