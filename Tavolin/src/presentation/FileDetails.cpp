/*
 * Builds the form sections shown on each tab of the file details. sections asks the inspector
 * model for the one piece of data a tab needs and hands it to that tab's builder, which returns
 * plain rows and keeps no state. Most rows start from labelledRow and get extras such as copy text
 * or a warning afterwards. Missing document properties or weight give no sections at all, whereas
 * missing sharing facts give a section that says so.
 */
#include <Tavolin/presentation/FileDetails.hpp>

#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/PresentationLabels.hpp>

namespace Tavolin::FileDetails {

using namespace PresentationModel;

namespace {

constexpr const char* infoSymbol = "info.circle";

DetailRow labelledRow(std::string id, std::string title, std::string value) {
    DetailRow row;
    row.id = std::move(id);
    row.title = std::move(title);
    row.values = {std::move(value)};
    return row;
}

}  // namespace

// The page number is a position in tabs, so the order of tabs must match the order of the pages.
// Anything out of range, such as -1 for no page, falls back to the document info tab.
Tab tabOfPage(int page) {
    if (page < 0 || page >= static_cast<int>(tabs.size())) return Tab::documentInfo;
    return tabs[static_cast<std::size_t>(page)].tab;
}

// Only these two tabs offer the way to the sharing repair page that editSharingDetails opens.
bool offersSharingEdit(Tab tab) {
    return tab == Tab::documentInfo || tab == Tab::externalLinks;
}

std::vector<FormSection> documentInfo(const std::optional<DocumentProperties>& properties) {
    if (!properties) return {};
    FormSection section{
        "What this file says about itself",
        "This information travels with the file. A deck reused inside a team keeps the first author and the "
        "original title long after both are wrong. Repair can clear or rewrite these; the preview image is listed "
        "but never touched.",
        std::nullopt,
        {}};
    // The test is on the parts, not the values. A file that has property parts but no values gets
    // neither this note nor any field rows, though a preview image row may still follow.
    if (properties->parts.empty()) {
        section.note = FormNote{"This presentation records nothing about itself.", infoSymbol};
        return {section};
    }
    for (const auto& [field, value] : properties->values) {  // the map keeps the fields' declared order
        // The id comes from toString and the title from label, so the id does not depend on the
        // displayed wording.
        DetailRow row = labelledRow(std::string(toString(field)), label(field), value);
        // A field that is present but blank still gets a row, marked as a placeholder. It has no
        // copy text, so the word "Empty" is not passed off as the file's own value.
        if (value.empty()) {
            row.values = {"Empty"};
            row.valuesArePlaceholder = true;
        } else {
            row.copyText = value;
        }
        section.rows.push_back(std::move(row));
    }
    if (properties->hasThumbnail) section.rows.push_back(labelledRow("thumbnail", "Preview image", "Included"));
    return {section};
}

std::vector<FormSection> fileSize(const std::optional<PackageWeight>& weight) {
    if (!weight) return {};
    FormSection heavy{"What makes this file heavy",
                      "Sizes are what each part occupies inside the file, read from the package directory \u2014 "
                      "nothing is unpacked to measure it. Tavolin does not shrink anything; PowerPoint compresses "
                      "pictures and removes unused layouts with its own tools.",
                      std::nullopt,
                      {}};
    heavy.rows.push_back(labelledRow("fileSize", "File size", formatByteCount(weight->fileSize)));
    heavy.rows.push_back(labelledRow("parts", "Parts", formatCount(weight->entryCount)));
    for (const auto& group : weight->groups) {
        // Group sizes are the compressed ones, in keeping with the section's text. The number of
        // entries goes beside the title instead of into the values.
        DetailRow row = labelledRow(std::string(group.id()), label(group.category), formatByteCount(group.compressed));
        row.titleAside = formatCount(group.entryCount);
        heavy.rows.push_back(std::move(row));
    }
    std::vector<FormSection> sections{heavy};
    // The second section exists only when there are parts to list, so its heading never stands
    // over nothing.
    if (!weight->largest.empty()) {
        FormSection biggest{"The biggest parts", "", std::nullopt, {}};
        for (const auto& item : weight->largest) {
            // The path inside the package serves as id, title and copy text.
            DetailRow row = labelledRow(item.path, item.path, formatByteCount(item.compressed));
            row.copyText = item.path;
            biggest.rows.push_back(std::move(row));
        }
        sections.push_back(std::move(biggest));
    }
    return sections;
}

std::vector<FormSection> embeddedFonts(const std::vector<EmbeddedFont>& fonts) {
    FormSection section{"Fonts carried inside",
                        "An embedded font renders on a machine that does not have it installed. PowerPoint for Mac "
                        "can drop these on save, and some fonts refuse to be embedded at all, so what the file "
                        "actually carries is worth checking before you send it.",
                        std::nullopt,
                        {}};
    // An empty list still returns the section, so the explanation stays visible with the note
    // below it and no rows.
    if (fonts.empty()) section.note = FormNote{"No fonts travel inside this presentation.", infoSymbol};
    for (const auto& font : fonts) {
        DetailRow row = labelledRow(font.typeface.rawValue, font.typeface.rawValue, formatByteCount(font.totalBytes()));
        std::string styles;
        // Joins the face styles with commas: faces labelled A and B give "A, B".
        for (const auto& face : font.faces) styles += (styles.empty() ? "" : ", ") + label(face.style);
        row.notes = {styles};
        // The row and its size stay even when a face lacks its data; the warning is added to them.
        if (font.hasMissingData()) row.warning = "This presentation names a face whose data is not in the file.";
        row.copyText = font.typeface.rawValue;
        section.rows.push_back(std::move(row));
    }
    return {section};
}

std::vector<FormSection> externalLinks(const std::vector<ExternalLink>& links) {
    FormSection section{"Links out of this file",
                        "These addresses live in the presentation; the things they name do not. Tavolin cannot tell "
                        "from here whether an address still resolves \u2014 it never opens them. Repair can point one "
                        "somewhere else.",
                        std::nullopt,
                        {}};
    if (links.empty())
        section.note = FormNote{"Nothing in this presentation points outside the file.", "checkmark.circle"};
    for (const auto& link : links) {
        // The id comes from the link itself, while the target is the title and the link's kind is
        // the value.
        DetailRow row = labelledRow(link.id(), link.target, label(link.kind));
        // Allows the title a second line, since targets can be long addresses.
        row.titleLines = 2;
        row.valueNote = label(link.source);
        row.copyText = link.target;
        section.rows.push_back(std::move(row));
    }
    return {section};
}

// Keeps three cases apart: no facts means the slides were not evaluated, an empty list means
// nothing was found, and otherwise each entry gets a row.
std::vector<FormSection> notesAndComments(const std::optional<std::vector<PPTXAdapter::SlideSharingFacts>>& facts) {
    FormSection section;
    if (!facts) {
        section.note = FormNote{"Not evaluated", ""};
        return {section};
    }
    if (facts->empty()) section.note = FormNote{"No linked notes or comment parts", ""};
    for (const auto& slide : *facts) {
        DetailRow row;
        row.id = std::to_string(slide.number);
        row.title = "Slide " + std::to_string(slide.number);
        // A slide with both kinds of part gets two values in one row, notes first.
        if (slide.hasNotes) row.values.push_back("Notes part");
        if (slide.hasComments) row.values.push_back("Comments part");
        section.rows.push_back(std::move(row));
    }
    return {section};
}

// Only the chosen tab's data is requested, and the sections are built anew on each call.
std::vector<FormSection> sections(const InspectorModel& model, Tab tab) {
    switch (tab) {
        case Tab::documentInfo:
            return documentInfo(model.documentProperties());
        case Tab::fileSize:
            return fileSize(model.weight());
        case Tab::embeddedFonts:
            return embeddedFonts(model.embeddedFonts());
        case Tab::externalLinks:
            return externalLinks(model.externalLinks());
        case Tab::notesAndComments:
            return notesAndComments(model.sharingFacts());
    }
    return {};
}

void editSharingDetails(CommandRelay& relay) {
    // The page is set before the selection, so whatever reacts to the selection change already
    // finds the sharing page chosen.
    relay.setRepairPage(RepairPage::sharing);
    relay.setSelection(SidebarSelection::presentationRepair);
}

}  // namespace Tavolin::FileDetails
