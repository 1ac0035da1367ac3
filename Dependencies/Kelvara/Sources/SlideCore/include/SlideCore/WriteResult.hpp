#pragma once
// A presentation encoded by a codec: the package bytes and what the writer had
// to change or could not keep.
#include <memory>
#include <utility>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {

struct WriteResult {
    /// A null `data_` is taken as no bytes, so `data` is never null.
    WriteResult(SharedBytes data_, std::vector<SlideWarning> warnings_)
        : data(data_ ? std::move(data_) : std::make_shared<const Bytes>()), warnings(std::move(warnings_)) {}

    SharedBytes data;
    std::vector<SlideWarning> warnings;

    /// The warnings as diagnostics of the write stage, in order.
    std::vector<SlideDiagnostic> diagnostics() const {
        return SlideCore::diagnostics(warnings, DiagnosticStage::write);
    }
};

}  // namespace SlideCore
