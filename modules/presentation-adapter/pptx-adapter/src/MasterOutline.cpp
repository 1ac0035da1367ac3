// The master outline: masters in presentation order, their layouts, and the slides on each layout.
#include <PPTXAdapter/MasterOutline.hpp>
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "MasterRemovals.hpp"
#include "SlideList.hpp"

#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <Platform/Text.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <map>
#include <set>

namespace PPTXAdapter {

using OOXMLCore::RelationshipSet;
using PresentationModel::PresentationThemeError;

namespace {

// The first value of the attribute on the element, as written (prefix included); none when empty.
std::optional<std::string> firstValue(const std::vector<std::uint8_t>& bytes, const std::string& element,
                                      const std::string& attribute, const std::string& part) {
    const auto sites = OOXMLCore::XMLAttributeScanner::scan(bytes, {element}, {attribute}, part);
    if (sites.empty() || sites.front().value.empty()) return std::nullopt;
    return sites.front().value;
}

// Accepts the two spellings of a true XML boolean, with the word in any letter case. An absent
// value, "0" and "false" all mean not preserved.
bool isPreservedValue(const std::optional<std::string>& value) {
    return value && (*value == "1" || Platform::equalsIgnoringASCIICase(*value, "true"));
}

// Layout paths per master: each existing layout part under the first master naming it.
std::vector<std::vector<std::string>> discoverLayouts(const std::vector<MasterEntry>& entries,
                                                      const OOXMLCore::ZipArchive& archive,
                                                      std::map<std::string, std::int64_t>& numbers) {
    // A master named as a layout stays a master: each part has one role.
    std::set<std::string> masterPaths;
    for (const auto& entry : entries) masterPaths.insert(entry.path);
    std::vector<std::vector<std::string>> perMaster;
    for (const auto& entry : entries) {
        // A list is added even for a master that turns out to have no layouts, so position m here
        // stays that of entries[m]; masterProjections indexes both with the same m.
        auto& layouts = perMaster.emplace_back();
        for (const auto& relationship : entry.rels.relationships) {
            if (relationship.isExternal || !relationship.type.ends_with("/slideLayout")) continue;
            const auto path = entry.rels.resolveTarget(relationship);
            // Passes over targets that cannot be resolved, parts missing from the archive, and
            // layouts already numbered, whether by an earlier master or by a repeated relationship
            // of this one.
            if (!path || !archive.contains(*path) || numbers.count(*path) != 0 || masterPaths.contains(*path)) continue;
            // The size is read before the new key goes in, since the right side of an assignment
            // is evaluated first, so the first layout gets 1. Numbers run on across masters: if
            // the first master has two new layouts, the second master's first one is 3.
            numbers[*path] = static_cast<std::int64_t>(numbers.size()) + 1;
            layouts.push_back(*path);
        }
    }
    return perMaster;
}

}  // namespace

// The part path is left out: the outline names a layout by its number.
PresentationModel::LayoutOutline LayoutProjection::outline() const {
    return {.layoutIndex = index, .name = name, .type = type, .slideNumbers = slideNumbers};
}

// Leaves the referred part unset, because finding it needs the document; masterOutline fills it in
// afterwards.
PresentationModel::MasterOutline MasterProjection::outline() const {
    PresentationModel::MasterOutline shown{.masterIndex = index,
                                           .name = name,
                                           .themeName = themeName,
                                           .isPreserved = isPreserved,
                                           .sharesTheme = sharesTheme,
                                           .layouts = {}};
    for (const auto& layout : layouts) shown.layouts.push_back(layout.outline());
    return shown;
}

// A slide whose part is not in the package is an error here: the outline and the master step
// must account for every slide, or a merge would leave one on a layout that goes.
MasterProjections masterProjections(const PresentationDocument& document) {
    // The order of these entries fixes the master numbers, as entry m becomes master m + 1 below.
    const auto entries = masterEntries(document);
    std::map<std::string, std::int64_t> layoutNumbers;
    const auto layoutsPerMaster = discoverLayouts(entries, document.archive(), layoutNumbers);

    MasterProjections result;
    std::map<std::string, std::vector<std::int64_t>> slidesOfLayout;
    std::map<std::string, std::optional<std::string>> layoutOfSlide;  // a slide listed again is read once
    for (const auto& slide : slideList(document)) {
        if (!slide.path || !document.archive().contains(*slide.path))
            throw PresentationThemeError::invalidPackage("slide relationship " + slide.id + " not found");
        // For a path already seen, try_emplace changes nothing and hands back the stored answer.
        // An empty answer is kept too, so a slide part without a layout is not looked up again.
        const auto [known, isNew] = layoutOfSlide.try_emplace(*slide.path);
        if (isNew) {
            if (const auto& slideRels = document.relationshipsIfPresent(*slide.path)) {
                if (const auto* layout = slideRels->first("/slideLayout"))
                    known->second = slideRels->resolveTarget(*layout);
            }
        }
        const std::optional<std::string>& layoutPath = known->second;
        // Every listing counts: a slide part listed as slides 2 and 5 puts both numbers on its
        // layout. A slide without a layout joins no layout's list but is still recorded in the
        // result.
        if (layoutPath) slidesOfLayout[*layoutPath].push_back(slide.number);
        result.slides.push_back({slide.number, *slide.path, layoutPath});
    }

    std::map<std::string, int> themeUse;
    // Counts the masters on each theme part. Two masters naming the same theme path bring its
    // count to 2, and both are then marked as sharing it.
    for (const auto& entry : entries) ++themeUse[entry.themePath];

    for (std::size_t m = 0; m < entries.size(); ++m) {
        const auto& entry = entries[m];
        const auto masterBytes = document.readPart(entry.path);
        MasterProjection master;
        master.index = static_cast<std::int64_t>(m + 1);
        master.path = entry.path;
        master.rels = entry.rels;
        master.themePath = entry.themePath;
        master.themeName = entry.parsed.themeName;
        for (const auto& layoutPath : layoutsPerMaster[m]) {
            const auto layoutBytes = document.readPart(layoutPath);
            LayoutProjection layout;
            // The lookup cannot fail, because discoverLayouts numbers a path in the same step that
            // lists it.
            layout.index = layoutNumbers.at(layoutPath);
            layout.path = layoutPath;
            layout.name = firstValue(layoutBytes, "p:cSld", "name", layoutPath);
            layout.type = firstValue(layoutBytes, "p:sldLayout", "type", layoutPath);
            // A layout no slide uses keeps an empty list. Slides on a layout that no master names
            // show up in none of these lists, only in the result's slides.
            if (const auto found = slidesOfLayout.find(layoutPath); found != slidesOfLayout.end())
                layout.slideNumbers = found->second;
            master.layouts.push_back(std::move(layout));
        }
        master.name = firstValue(masterBytes, "p:cSld", "name", entry.path);
        master.isPreserved = isPreservedValue(firstValue(masterBytes, "p:sldMaster", "preserve", entry.path));
        master.sharesTheme = themeUse[entry.themePath] > 1;
        result.masters.push_back(std::move(master));
    }
    return result;
}

// Returns a reference into the given vector, so it holds only as long as that vector lives and is
// not resized. Zero, negative and too large numbers match no master and end in the error.
const MasterProjection& masterProjection(std::int64_t number, const std::vector<MasterProjection>& masters) {
    for (const auto& master : masters) {
        if (master.index == number) return master;
    }
    throw PresentationThemeError::invalidPackage("no slide master " + std::to_string(number) + " in this presentation");
}

std::vector<PresentationModel::MasterOutline> masterOutline(const PresentationDocument& document) {
    std::vector<PresentationModel::MasterOutline> outline;
    for (const auto& master : masterProjections(document).masters) {
        outline.push_back(master.outline());
        // The reference check goes through the relationships parts of the whole package, so it is
        // made only for masters that could be removed as they stand. It runs after outline()
        // because the answer depends on the slide numbers gathered there.
        if (outline.back().isUnused()) {
            if (auto referred = partReferredFromOutside(document, master))
                outline.back().referredPart = PresentationModel::CanonicalText(std::move(*referred));
        }
    }
    return outline;
}

}  // namespace PPTXAdapter
