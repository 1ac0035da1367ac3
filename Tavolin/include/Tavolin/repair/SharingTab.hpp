#pragma once
// The Sharing tab of the repair page as plain logic: the document property
// rows with "Clear names and company", and the link change rows with the menu
// that adds them. Properties come from the inspection and are handed in; every
// edit writes a draft of the repair model and then discards the preview. Link
// rows address their draft by id, so an edit of a draft that is gone does nothing.
#include <array>
#include <string>
#include <vector>

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <Tavolin/repair/RepairModel.hpp>

namespace Tavolin {

/// An item of "Point a link somewhere else".
struct LinkMenuItem {
    /// Where the link lives, " — ", its target.
    std::string title;
    PresentationModel::ExternalLink link;
    /// False once a draft exists for the link.
    bool enabled = true;

    bool operator==(const LinkMenuItem&) const = default;
};

class SharingTab {
public:
    using Field = PresentationModel::DocumentProperties::Field;
    using Properties = PresentationModel::DocumentProperties;

    static constexpr const char* propertyPlaceholder = "Not recorded";
    static constexpr const char* clearNamesTitle = "Clear names and company";
    static constexpr const char* addLinkTitle = "Point a link somewhere else";
    static constexpr const char* addressPlaceholder = "New address";
    /// The fields the tab offers, in row order; comments and revision never are.
    static constexpr std::array<Field, 8> editableFields{Field::title,          Field::subject, Field::creator,
                                                         Field::lastModifiedBy, Field::company, Field::manager,
                                                         Field::category,       Field::keywords};

    explicit SharingTab(RepairModel& repair) : repair_(repair) {}

    /// The editable fields the package has a part for, in row order.
    static std::vector<Field> offeredFields(const Properties& properties);
    /// The row's text: the edit when there is one (also an empty one), else the recorded value, else empty.
    std::string propertyText(Field field, const Properties& properties) const;
    /// Stores the text as the field's edit, even when it equals the recorded one or is empty.
    void setPropertyText(Field field, const std::string& text);
    /// Whether the file records a non-empty name or company in a field we can write; edits do not count.
    static bool hasNamesToClear(const Properties& properties);
    /// Empties every writable identifying field, then discards the preview once.
    void clearNamesAndCompany(const Properties& properties);

    /// One item per inspected link, in the inspector's order.
    std::vector<LinkMenuItem> linkMenu(const std::vector<PresentationModel::ExternalLink>& links) const;
    /// A new row for the link with an empty address; returns its id.
    std::string addLinkChange(const PresentationModel::ExternalLink& link);
    void setLinkAddress(const std::string& id, const std::string& text);
    void removeLinkChange(const std::string& id);
    /// "Remove the change for " and the relationship id.
    static std::string removeLinkLabel(const LinkChangeDraft& draft);

private:
    RepairModel& repair_;
};

}  // namespace Tavolin
