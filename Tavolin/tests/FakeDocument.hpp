#pragma once
// A stand-in for an opened presentation with the nine reads the inspector
// runs: each read returns its stored value or throws its stored error, and
// `whileInspecting` lets a test hold an open half-way.
#include <Tavolin/PresentationReads.hpp>

#include <functional>
#include <map>
#include <string>

namespace TavolinTesting {

struct FakeDocument {
    Tavolin::PresentationReads values;
    std::map<std::string, std::exception_ptr> failures;  // read name to its error
    std::function<void()> whileInspecting;

    void fail(const std::string& read) const {
        if (auto found = failures.find(read); found != failures.end()) std::rethrow_exception(found->second);
    }

    PresentationModel::PresentationInventory inspect() const {
        if (whileInspecting) whileInspecting();
        fail("inspect");
        return values.inventory;
    }
    PresentationModel::PresentationThemes themeSchemes() const { return fail("themeSchemes"), values.themes; }
    std::vector<PresentationModel::ExternalLink> externalLinks() const {
        return fail("externalLinks"), values.externalLinks;
    }
    PresentationModel::PackageWeight weight(int) const { return fail("weight"), values.weight; }
    std::vector<PresentationModel::EmbeddedFont> embeddedFonts() const {
        return fail("embeddedFonts"), values.embeddedFonts;
    }
    PresentationModel::DocumentProperties documentProperties() const {
        return fail("documentProperties"), values.documentProperties;
    }
    std::vector<PPTXAdapter::SlideSharingFacts> sharingFacts() const {
        return fail("sharingFacts"), values.sharingFacts.value_or(std::vector<PPTXAdapter::SlideSharingFacts>{});
    }
    std::vector<std::int64_t> hiddenSlideNumbers() const {
        return fail("hiddenSlideNumbers"), values.hiddenSlides.value_or(std::vector<std::int64_t>{});
    }
    std::vector<PresentationModel::MasterOutline> masterOutline() const {
        return fail("masterOutline"), values.masters.value_or(std::vector<PresentationModel::MasterOutline>{});
    }
};

}  // namespace TavolinTesting
