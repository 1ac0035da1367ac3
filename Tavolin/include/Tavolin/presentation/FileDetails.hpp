#pragma once
// The file details page ("File") as values: its five tabs and what each shows
// of the inspection already held, as form sections. It reads nothing from
// disk and never opens, resolves or checks a link's target.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/form/FormSection.hpp>

namespace Tavolin::FileDetails {

enum class Tab { documentInfo, fileSize, embeddedFonts, externalLinks, notesAndComments };

struct TabInfo {
    Tab tab;
    const char* title;
};

/// The tabs in the order of the page's picker; a tab's index is its page number.
inline constexpr std::array<TabInfo, 5> tabs{{
    {Tab::documentInfo, "Document Info"},
    {Tab::fileSize, "File Size"},
    {Tab::embeddedFonts, "Embedded Fonts"},
    {Tab::externalLinks, "External Links"},
    {Tab::notesAndComments, "Notes and comments"},
}};

inline constexpr const char* windowTitle = "File";
inline constexpr const char* pickerTitle = "File detail category";
inline constexpr const char* editSharingTitle = "Edit sharing details\u2026";

/// The tab of a page number; any number but 1 to 4 is Document Info.
Tab tabOfPage(int page);
/// Document Info and External Links end with "Edit sharing details…".
bool offersSharingEdit(Tab tab);

/// The sections of one tab; an absent facet gives no section.
std::vector<FormSection> documentInfo(const std::optional<PresentationModel::DocumentProperties>& properties);
std::vector<FormSection> fileSize(const std::optional<PresentationModel::PackageWeight>& weight);
std::vector<FormSection> embeddedFonts(const std::vector<PresentationModel::EmbeddedFont>& fonts);
std::vector<FormSection> externalLinks(const std::vector<PresentationModel::ExternalLink>& links);
/// One section without header or footer.
std::vector<FormSection> notesAndComments(const std::optional<std::vector<PPTXAdapter::SlideSharingFacts>>& facts);

/// What the tab shows of the model's inspection.
std::vector<FormSection> sections(const InspectorModel& model, Tab tab);

/// "Edit sharing details…": the repair page, on its sharing tab.
void editSharingDetails(CommandRelay& relay);

}  // namespace Tavolin::FileDetails
