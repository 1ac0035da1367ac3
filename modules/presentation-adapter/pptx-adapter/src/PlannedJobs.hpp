#pragma once
// The part jobs of one opened document, planned on first use and shared by the document and all
// its copies: the package never changes, so neither does its plan. The inventory, the link
// listing and the repair pass all read this one plan, and its font schemes with it. A refusal is
// kept as well; any other failure (memory, say) is not, and a later call plans again.
#include <PPTXAdapter/PartJob.hpp>

#include <PresentationModel/PresentationThemeError.hpp>

#include <mutex>
#include <optional>
#include <vector>

namespace PPTXAdapter {

class PresentationDocument;

class PlannedJobs {
public:
    struct Lists {
        std::vector<PartJob> inventory;  // without the diagrams' drawing parts
        std::vector<PartJob> repair;     // each drawing part right after its data part
    };

    // Plans on the first call; concurrent callers wait for that one plan. Throws its refusal.
    const Lists& lists(const PresentationDocument& document);

private:
    std::mutex mutex_;  // guards lists_ and refusal_
    std::optional<Lists> lists_;
    std::optional<PresentationModel::PresentationThemeError> refusal_;
};

}  // namespace PPTXAdapter
