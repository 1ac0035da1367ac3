#pragma once
// The few ways a render fails as a whole: everything else is drawn
// approximately and reported as a RenderNotice.
#include <stdexcept>

namespace Orvessa::PresentationRendering {

class RenderError : public std::runtime_error {
public:
    enum class Kind {
        /// The scale or the slide size is not usable, or the bitmap would exceed 8192 pixels a side.
        invalidSize,
        bitmapUnavailable,
        outputUnavailable,
        /// A document export found no slide to output.
        emptyDocument,
    };

    explicit RenderError(Kind kind);

    Kind kind() const { return kind_; }
    /// The same text as what().
    std::string description() const { return what(); }

    bool operator==(const RenderError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

}  // namespace Orvessa::PresentationRendering
