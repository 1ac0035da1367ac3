// Opening a presentation as the inspector does: the nine reads, the audit over what they
// found, and a repair preview with a plan built from what was read.
#include <AuditEngine/AuditEngine.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationModel/ThemeAudit.hpp>

#include <memory>
#include <optional>

#include "FuzzInput.hpp"

namespace {

using namespace PresentationModel;
using PPTXAdapter::PresentationDocument;

// One worker: the calling thread takes jobs too, so the fan-out paths still run.
Platform::ThreadPool& pool() {
    static Platform::ThreadPool pool(1);
    return pool;
}

template <class Read>
auto attempt(Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const PresentationThemeError&) {
        return std::nullopt;
    }
}

struct Reads {
    PresentationInventory inventory;
    PresentationThemes themes;
    std::vector<ExternalLink> links;
    std::vector<std::int64_t> hiddenSlides;
    std::vector<MasterOutline> masters;
};

RepairRule replaceFont(Themes::FontName from) {
    return {RepairRule::ReplaceFont{std::move(from),
                                    FontDestination::named(Themes::FontName("Inter")),
                                    {Themes::FontScript::latin, Themes::FontScript::eastAsian}}};
}

// Every kind of change the deck offers a target for, the way the repair pages build them.
RepairPlan changePlan(const Reads& reads) {
    RepairPlan plan;
    plan.rules.push_back({RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::leaveAlone}});
    plan.rules.push_back({RepairRule::BulkFont{TypographyRole::body, TypographyScript::western, std::nullopt,
                                               FontDestination::theme(Themes::ThemeFontRole::minor)}});
    if (!reads.inventory.fonts.empty() && reads.inventory.fonts.front().resolvedFont)
        plan.rules.push_back(replaceFont(*reads.inventory.fonts.front().resolvedFont));
    if (!reads.inventory.languages.empty())
        plan.rules.push_back(
            {RepairRule::ReplaceLanguage{reads.inventory.languages.front().tag, Themes::LanguageTag("en-US")}});
    if (!reads.themes.masters.empty()) {
        // The first master takes the last master's schemes.
        const MasterThemes& donor = reads.themes.masters.back();
        plan.themeChanges.push_back({1, donor.fonts, donor.colors});
    }
    if (!reads.links.empty()) {
        const ExternalLink& link = reads.links.front();
        plan.linkChanges.push_back(
            {link.source.partPath, link.relationshipID, CanonicalText("https://example.com/a&b")});
    }
    plan.propertyChanges.push_back({DocumentProperties::Field::title, CanonicalText("Fuzz <title>")});
    plan.propertyChanges.push_back({DocumentProperties::Field::company, CanonicalText("")});
    plan.slidesToReveal = reads.hiddenSlides;
    return plan;
}

// Master removals and merges go in a plan of their own: a deck may allow only one of them.
std::optional<RepairPlan> masterPlan(const Reads& reads) {
    if (reads.masters.size() < 2) return std::nullopt;
    RepairPlan plan;
    plan.masterMerges.push_back({reads.masters[1].masterIndex, reads.masters[0].masterIndex, {}});
    if (reads.masters.size() > 2) plan.masterRemovals.push_back(reads.masters.back().masterIndex);
    return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::make_shared<const PresentationDocument::Bytes>(data, data + size);
    const auto document = attempt([&] { return PresentationDocument::open("Fuzz.pptx", bytes); });
    if (!document) return 0;

    // Reads 1 to 6 are required by the inspector; 7 to 9 only drop their errors.
    const auto inventory = attempt([&] { return document->inspect(pool()); });
    const auto themes = attempt([&] { return document->themeSchemes(); });
    const auto links = attempt([&] { return document->externalLinks(); });
    attempt([&] { return document->weight(10); });
    attempt([&] { return document->embeddedFonts(); });
    attempt([&] { return document->documentProperties(); });
    attempt([&] { return document->sharingFacts(); });
    const auto hidden = attempt([&] { return document->hiddenSlideNumbers(); });
    const auto masters = attempt([&] { return document->masterOutline(); });
    if (!inventory || !themes) return 0;

    AuditInputs inputs;
    inputs.installedFonts = std::set<Themes::FontName>{Themes::FontName("Calibri")};
    inputs.expectedLanguages = {Themes::LanguageTag("en-US"), Themes::LanguageTag("ja-JP")};
    AuditEngine::audit(*inventory, *themes, inputs);

    const Reads reads{*inventory, *themes, links.value_or(std::vector<ExternalLink>{}),
                      hidden.value_or(std::vector<std::int64_t>{}), masters.value_or(std::vector<MasterOutline>{})};
    attempt([&] { return document->preview(changePlan(reads), pool()); });
    if (const auto plan = masterPlan(reads)) attempt([&] { return document->preview(*plan, pool()); });
    return 0;
}
