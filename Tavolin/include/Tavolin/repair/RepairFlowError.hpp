#pragma once
// The repair workflow's own failure: the source file is no longer the one that was previewed.
#include <stdexcept>

namespace Tavolin {

class RepairFlowError : public std::runtime_error {
public:
    enum class Kind { fileChangedSincePreview };

    static RepairFlowError fileChangedSincePreview() { return RepairFlowError(Kind::fileChangedSincePreview); }

    Kind kind() const { return kind_; }

private:
    // what() is the case name, the description an error enumeration has anywhere else.
    explicit RepairFlowError(Kind kind) : std::runtime_error("fileChangedSincePreview"), kind_(kind) {}

    Kind kind_;
};

}  // namespace Tavolin
