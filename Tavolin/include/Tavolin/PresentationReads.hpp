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

/// Runs the nine reads of `document` concurrently under `token`, which a
/// failed required read cancels. Any type with the reads' member names works.
template <class Document>
PresentationReads readConcurrently(const Document& document, const Platform::CancellationToken& token) {
    constexpr std::size_t requiredReads = 6;
    PresentationReads reads;
    std::array<std::exception_ptr, 9> errors;
    std::array<bool, requiredReads> succeeded{};
    std::mutex mutex;
    // Failures are met in read order, as if each read were awaited in turn: a
    // failure cancels the others only once every earlier required read has
    // succeeded, so an earlier read is never cut short and the reported error
    // does not depend on which read happened to fail first.
    auto cancelAtFirstFailure = [&] {
        for (std::size_t read = 0; read < requiredReads; ++read) {
            if (errors[read]) {
                token.cancel();
                return;
            }
            if (!succeeded[read]) return;
        }
    };
    const Platform::CancellationScope scope(token);
    Platform::TaskGroup::forEach(errors.size(), [&](std::size_t read) {
        try {
            Platform::checkCancellation();
            switch (read) {
                case 0:
                    reads.inventory = document.inspect();
                    break;
                case 1:
                    reads.themes = document.themeSchemes();
                    break;
                case 2:
                    reads.externalLinks = document.externalLinks();
                    break;
                case 3:
                    reads.weight = document.weight(largestEntryCount);
                    break;
                case 4:
                    reads.embeddedFonts = document.embeddedFonts();
                    break;
                case 5:
                    reads.documentProperties = document.documentProperties();
                    break;
                case 6:
                    reads.sharingFacts = document.sharingFacts();
                    break;
                case 7:
                    reads.hiddenSlides = document.hiddenSlideNumbers();
                    break;
                case 8:
                    reads.masters = document.masterOutline();
                    break;
            }
            if (read >= requiredReads) return;
            const std::lock_guard lock(mutex);
            succeeded[read] = true;
            cancelAtFirstFailure();
        } catch (...) {
            const std::lock_guard lock(mutex);
            errors[read] = std::current_exception();
            if (read < requiredReads) cancelAtFirstFailure();
        }
    });
    // A sibling cancelled by the failure is not the failure to report.
    auto isCancellation = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const Platform::CancellationError&) {
            return true;
        } catch (...) {
            return false;
        }
    };
    for (std::size_t read = 0; read < requiredReads; ++read)
        if (errors[read] && !isCancellation(errors[read])) std::rethrow_exception(errors[read]);
    for (std::size_t read = 0; read < requiredReads; ++read)
        if (errors[read]) std::rethrow_exception(errors[read]);
    return reads;
}

}  // namespace Tavolin
