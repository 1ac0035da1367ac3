#pragma once
// The nine reads of an opened presentation, run at once. The first six are
// required: the first of them (in read order) that fails fails the whole
// inspection, after the later ones are cancelled and have ended. The last three
// are soft: their failure leaves the result absent.
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemes.hpp>

namespace Tavolin {

struct PresentationReads {
    PresentationModel::PresentationInventory inventory;
    PresentationModel::PresentationThemes themes;
    std::vector<PresentationModel::ExternalLink> externalLinks;
    PresentationModel::PackageWeight weight;
    std::vector<PresentationModel::EmbeddedFont> embeddedFonts;
    PresentationModel::DocumentProperties documentProperties;
    std::optional<std::vector<PPTXAdapter::SlideSharingFacts>> sharingFacts;
    std::optional<std::vector<std::int64_t>> hiddenSlides;
    std::optional<std::vector<PresentationModel::MasterOutline>> masters;
};

/// Opens a file and reads it; throws the open's or the first required read's error.
using PresentationReader =
    std::function<PresentationReads(const std::filesystem::path& url, const Platform::CancellationToken& token)>;

/// The largest entries the package weight keeps.
inline constexpr int largestEntryCount = 10;

/// One read of a document: its name, whether its failure fails the inspection, and the call that
/// stores its result.
template <class Document>
struct PresentationRead {
    std::string_view name;
    bool required = true;
    void (*run)(const Document& document, PresentationReads& reads);
};

/// The reads in read order. Any type with the reads' member names works as the document.
template <class Document>
inline constexpr std::array<PresentationRead<Document>, 9> presentationReads = {{
    {"inspect", true, [](const Document& d, PresentationReads& r) { r.inventory = d.inspect(); }},
    {"themeSchemes", true, [](const Document& d, PresentationReads& r) { r.themes = d.themeSchemes(); }},
    {"externalLinks", true, [](const Document& d, PresentationReads& r) { r.externalLinks = d.externalLinks(); }},
    {"weight", true, [](const Document& d, PresentationReads& r) { r.weight = d.weight(largestEntryCount); }},
    {"embeddedFonts", true, [](const Document& d, PresentationReads& r) { r.embeddedFonts = d.embeddedFonts(); }},
    {"documentProperties", true,
     [](const Document& d, PresentationReads& r) { r.documentProperties = d.documentProperties(); }},
    {"sharingFacts", false, [](const Document& d, PresentationReads& r) { r.sharingFacts = d.sharingFacts(); }},
    {"hiddenSlideNumbers", false,
     [](const Document& d, PresentationReads& r) { r.hiddenSlides = d.hiddenSlideNumbers(); }},
    {"masterOutline", false, [](const Document& d, PresentationReads& r) { r.masters = d.masterOutline(); }},
}};

/// Meets the reads' outcomes in read order, as if each read were awaited in turn, whatever order
/// they end in: a failure cancels the reads still running only once every earlier required read
/// has succeeded, so an earlier read is never cut short and the error reported does not depend on
/// which read happened to fail first. Not thread-safe: callers serialise the calls.
class ReadOutcomes {
public:
    /// One flag per read, in read order: whether its failure fails the whole.
    explicit ReadOutcomes(std::vector<bool> required);

    /// Records how a read ended (no error for a success); true when the reads still running
    /// are to be cancelled now.
    bool settle(std::size_t read, std::exception_ptr error);

    /// The error to report: the first required read's in read order, a cancellation only when
    /// no required read failed otherwise; null when none failed.
    std::exception_ptr failure() const;

private:
    std::vector<bool> required_;
    std::vector<bool> succeeded_;
    std::vector<std::exception_ptr> errors_;
};

/// Runs the reads of `document` concurrently under `token`, which a failed required read
/// cancels as ReadOutcomes decides.
template <class Document>
PresentationReads readConcurrently(const Document& document, const Platform::CancellationToken& token) {
    const auto& reads = presentationReads<Document>;
    std::vector<bool> required;
    for (const auto& read : reads) required.push_back(read.required);
    ReadOutcomes outcomes(std::move(required));
    PresentationReads results;
    std::mutex mutex;
    const Platform::CancellationScope scope(token);
    Platform::TaskGroup::forEach(reads.size(), [&](std::size_t read) {
        std::exception_ptr error;
        try {
            Platform::checkCancellation();
            // The inventory, the first read, takes far longer than all the others together: its
            // work goes first, rather than behind what the short reads left queued.
            const Platform::UrgentWork urgency(read == 0);
            reads[read].run(document, results);
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        if (outcomes.settle(read, error)) token.cancel();
    });
    if (const auto failure = outcomes.failure()) std::rethrow_exception(failure);
    return results;
}

}  // namespace Tavolin
