/*
 * Decides when a group of reads has failed and which error stands for it. Errors count in read
 * order, not arrival order, and only for required reads.
 */
#include <Tavolin/PresentationReads.hpp>

namespace Tavolin {

namespace {

bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

ReadOutcomes::ReadOutcomes(std::vector<bool> required)
    : required_(std::move(required)), succeeded_(required_.size()), errors_(required_.size()) {}

// Returns true once the first required read that has not succeeded holds an error. If read 1 fails
// while read 0 runs, the answer is false; when read 0 then succeeds, it is true.
bool ReadOutcomes::settle(std::size_t read, std::exception_ptr error) {
    if (error)
        errors_[read] = std::move(error);
    else
        succeeded_[read] = true;
    if (!required_[read]) return false;
    for (std::size_t earlier = 0; earlier < required_.size(); ++earlier) {
        if (!required_[earlier]) continue;
        if (errors_[earlier]) return true;
        if (!succeeded_[earlier]) return false;  // still running: its outcome comes first
    }
    return false;
}

// Falls back to a cancellation only when no required read holds another error.
std::exception_ptr ReadOutcomes::failure() const {
    // A sibling cancelled by the failure is not the failure to report.
    for (std::size_t read = 0; read < required_.size(); ++read)
        if (required_[read] && errors_[read] && !isCancellation(errors_[read])) return errors_[read];
    for (std::size_t read = 0; read < required_.size(); ++read)
        if (required_[read] && errors_[read]) return errors_[read];
    return nullptr;
}

}  // namespace Tavolin
