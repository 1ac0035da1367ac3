#pragma once
// Reads one XML part of a deck in a single streaming pass and records every font, proofing
// language and direct text colour its run properties set, each with where it stands: part,
// paragraph, run, list level, the innermost shape and that shape's text role. Elements are
// matched by local name only; the first branch of an AlternateContent is read, later ones skipped.
#include <PPTXAdapter/CompactPartInventory.hpp>
#include <PPTXAdapter/PartInventory.hpp>
#include <PPTXAdapter/PartJob.hpp>

#include <cstdint>
#include <span>

namespace PPTXAdapter {

class RunPropertyCollector {
public:
    RunPropertyCollector() = delete;

    // The part's occurrences under the job's kind, ordinal, theme fonts and scope. Unknown content
    // is skipped; XML that does not parse is PresentationThemeError::malformedXML naming job.path.
    static PartInventory collect(std::span<const std::uint8_t> xml, const PartJob& job);

    // The same occurrences, kept compact until they join a deck's lists, in lists that take their
    // memory from `memory`.
    static CompactPartInventory collectCompact(std::span<const std::uint8_t> xml, const PartJob& job,
                                               std::pmr::memory_resource* memory);
};

}  // namespace PPTXAdapter
