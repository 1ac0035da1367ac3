#pragma once
// The error laying out throws: a size that is not usable, a limit reached, or
// a file the layout engine does not lay out. Its text is the sentence shown to people.
#include <stdexcept>
#include <string>

namespace Orvessa::PresentationModel {

class LayoutError : public std::runtime_error {
public:
    enum class Kind { invalidGeometry, limitExceeded, unsupportedFormat };

    /// `detail` names the size, for example "スライド寸法".
    static LayoutError invalidGeometry(std::string detail);
    /// `detail` names the limit, for example "描画ノード数".
    static LayoutError limitExceeded(std::string detail);
    static LayoutError unsupportedFormat();

    Kind kind() const { return kind_; }
    /// Empty for unsupportedFormat.
    const std::string& detail() const { return detail_; }
    /// The same text as what().
    std::string description() const { return what(); }

private:
    LayoutError(Kind kind, std::string detail);

    Kind kind_;
    std::string detail_;
};

}  // namespace Orvessa::PresentationModel
