// The master outline: masters in presentation order, their layouts, and the slides on each layout.
#include <PPTXAdapter/MasterEntry.hpp>
#include <PPTXAdapter/MasterProjection.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace PPTXAdapter {

using OOXMLCore::RelationshipSet;
using PresentationModel::PresentationThemeError;

namespace {

// The first value of the attribute on the element, as written (prefix included); none when empty.
std::optional<std::string> firstValue(const std::vector<std::uint8_t>& bytes, const std::string& element,
                                      const std::string& attribute, const std::string& part) {
    const auto sites = OOXMLCore::XMLAttributeScanner::scan(bytes, {element}, {attribute}, part);
    // A missing attribute and an empty one give callers the same answer, so a layout named "" is
    // treated as unnamed.
    if (sites.empty() || sites.front().value.empty()) return std::nullopt;
    return sites.front().value;
}

// True for "1" and for "true" in any letter case; an absent value or any other text means not
// preserved.
bool isPreservedValue(const std::optional<std::string>& value) {
    if (!value) return false;
    std::string lowered = *value;
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return *value == "1" || lowered == "true";
}

// Layout paths per master: each existing layout part under the first master naming it.
std::vector<std::vector<std::string>> discoverLayouts(const std::vector<MasterEntry>& entries,
                                                      const OOXMLCore::ZipArchive& archive,
                                                      std::map<std::string, std::int64_t>& numbers) {
    std::vector<std::vector<std::string>> perMaster;
    for (const auto& entry : entries) {
        // Added before any relationship is looked at, so a master without layouts still has its
        // empty list and the result lines up with entries by position.
        auto& layouts = perMaster.emplace_back();
        for (const auto& relationship : entry.rels.relationships) {
            if (relationship.isExternal || !relationship.type.ends_with("/slideLayout")) continue;
            const auto path = entry.rels.resolveTarget(relationship);
            // The first master to name a layout keeps it: once a path has a number, later
            // relationships to it are skipped, in this master or another.
            if (!path || !archive.contains(*path) || numbers.count(*path) != 0) continue;
            // The right side is evaluated before the key is inserted, so numbering starts at 1. It
            // does not restart per master: after a master with layouts 1 to 3, the next new layout
            // is 4.
            numbers[*path] = static_cast<std::int64_t>(numbers.size()) + 1;
            layouts.push_back(*path);
        }
    }
    return perMaster;
}

}  // namespace

// Copies what is shown to users and leaves out part paths and relationships, which only the
// adapter needs.
PresentationModel::MasterOutline MasterProjection::outline() const {
    PresentationModel::MasterOutline shown;
    shown.masterIndex = index;
    shown.name = name;
    shown.themeName = themeName;
    shown.isPreserved = isPreserved;
    shown.sharesTheme = sharesTheme;
    for (const auto& layout : layouts) {
        PresentationModel::LayoutOutline layoutOutline;
        layoutOutline.layoutIndex = layout.index;
        layoutOutline.name = layout.name;
        layoutOutline.type = layout.type;
        layoutOutline.slideNumbers = layout.slideNumbers;
        shown.layouts.push_back(std::move(layoutOutline));
    }
    return shown;
}

MasterProjections PresentationDocument::masterProjections() const {
    // The position of an entry in this list becomes its master number, counted from 1.
    const auto entries = masterEntries();
    std::map<std::string, std::int64_t> layoutNumbers;
    const auto layoutsPerMaster = discoverLayouts(entries, archive_, layoutNumbers);

    MasterProjections result;
    std::map<std::string, std::vector<std::int64_t>> slidesOfLayout;
    // The sldId elements give the slides in presentation order, and a slide's number is its place
    // in this list: the third ID is slide 3, whatever its part is called.
    const auto slideIDs = relationshipIDs(readPart(presentationPartPath_), presentationPartPath_, "sldId");
    const auto rels = relationships(presentationPartPath_);
    for (std::size_t i = 0; i < slideIDs.size(); ++i) {
        const auto number = static_cast<std::int64_t>(i + 1);
        // Null when the presentation part has no relationship of that ID; the path then stays
        // empty and the check below reports it.
        const auto* relationship = rels[slideIDs[i]];
        const auto path = relationship ? rels.resolveTarget(*relationship) : std::nullopt;
        // One error covers three cases: an ID without a relationship, a target that does not
        // resolve, and a part that is not in the archive. Skipping such a slide instead would
        // leave a gap in the slides that callers count on.
        if (!path || !archive_.contains(*path))
            throw PresentationThemeError::invalidPackage("slide relationship " + slideIDs[i] + " not found");
        std::optional<std::string> layoutPath;
        // A slide may have no relationships part, or one without a layout; both leave layoutPath
        // empty, and the slide is recorded without being counted on a layout.
        if (const auto slideRels = relationshipsIfPresent(*path)) {
            if (const auto* layout = slideRels->first("/slideLayout")) layoutPath = slideRels->resolveTarget(*layout);
        }
        if (layoutPath) slidesOfLayout[*layoutPath].push_back(number);
        result.slides.push_back({number, *path, layoutPath});
    }

    std::map<std::string, int> themeUse;
    // Counts how many masters name each theme part, so that any count above 1 marks all of them as
    // sharing it.
    for (const auto& entry : entries) ++themeUse[entry.themePath];

    for (std::size_t m = 0; m < entries.size(); ++m) {
        const auto& entry = entries[m];
        const auto masterBytes = readPart(entry.path);
        MasterProjection master;
        master.index = static_cast<std::int64_t>(m + 1);
        master.path = entry.path;
        master.rels = entry.rels;
        master.themePath = entry.themePath;
        master.themeName = entry.parsed.themeName;
        for (const auto& layoutPath : layoutsPerMaster[m]) {
            const auto layoutBytes = readPart(layoutPath);
            LayoutProjection layout;
            // Each path in layoutsPerMaster was given its number when it was listed, so at() finds
            // it.
            layout.index = layoutNumbers.at(layoutPath);
            layout.path = layoutPath;
            layout.name = firstValue(layoutBytes, "p:cSld", "name", layoutPath);
            layout.type = firstValue(layoutBytes, "p:sldLayout", "type", layoutPath);
            // Looked up with find, not the index operator, so that layouts without slides add no
            // empty entries to the map.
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

const MasterProjection& PresentationDocument::masterProjection(int number,
                                                               const std::vector<MasterProjection>& masters) {
    // Compares the stored number instead of indexing the vector, so a number out of range, zero or
    // negative reaches the error below. The result refers into masters and must not outlive it.
    for (const auto& master : masters) {
        if (master.index == number) return master;
    }
    throw PresentationThemeError::invalidPackage("no slide master " + std::to_string(number) + " in this presentation");
}

std::vector<PresentationModel::MasterOutline> PresentationDocument::masterOutline() const {
    std::vector<PresentationModel::MasterOutline> outline;
    // The temporary returned by masterProjections() is not destroyed early: the range expression
    // is its member, which extends the lifetime of the whole object to the end of the loop.
    for (const auto& master : masterProjections().masters) outline.push_back(master.outline());
    return outline;
}

}  // namespace PPTXAdapter
