/*
 * Prepares the document properties and external links for editing and records what the user enters
 * as drafts in the repair model. The properties and links passed in are only read. Edits made here
 * directly are followed by discarding the preview, because it was worked out from the earlier
 * drafts.
 */
#include <Tavolin/repair/SharingTab.hpp>

#include <Platform/Identity.hpp>
#include <Tavolin/presentation/PresentationLabels.hpp>

#include <algorithm>

namespace Tavolin {

std::vector<SharingTab::Field> SharingTab::offeredFields(const Properties& properties) {
    std::vector<Field> fields;
    for (const auto field : editableFields)
        if (properties.canWrite(field)) fields.push_back(field);
    return fields;
}

std::string SharingTab::propertyText(Field field, const Properties& properties) const {
    // A pending edit wins over the recorded value, even when the edit is empty; otherwise a
    // cleared field would show its old text again.
    if (const auto edit = repair_.propertyEdits().find(field); edit != repair_.propertyEdits().end())
        return edit->second.rawValue;
    if (const auto recorded = properties.values.find(field); recorded != properties.values.end())
        return recorded->second.rawValue;
    return {};
}

void SharingTab::setPropertyText(Field field, const std::string& text) {
    repair_.editPropertyEdits([&](auto& edits) { edits[field] = CanonicalText(text); });
    repair_.discardPreview();
}

// Uses the same write test as clearNamesAndCompany(), so a name that could not be cleared does not
// count.
bool SharingTab::hasNamesToClear(const Properties& properties) {
    return std::ranges::any_of(Properties::identifying, [&](Field field) {
        const auto recorded = properties.values.find(field);
        return properties.canWrite(field) && recorded != properties.values.end() && !recorded->second.rawValue.empty();
    });
}

void SharingTab::clearNamesAndCompany(const Properties& properties) {
    repair_.editPropertyEdits([&](auto& edits) {
        for (const auto field : Properties::identifying)
            if (properties.canWrite(field)) edits[field] = CanonicalText();
    });
    repair_.discardPreview();
}

std::vector<LinkMenuItem> SharingTab::linkMenu(const std::vector<PresentationModel::ExternalLink>& links) const {
    std::vector<LinkMenuItem> items;
    for (const auto& link : links) {
        const bool drafted =
            std::ranges::any_of(repair_.linkDrafts(), [&](const auto& draft) { return draft.link.id() == link.id(); });
        // A link that already has a draft stays in the menu but is disabled, which keeps one link
        // from getting two drafts.
        items.push_back({label(link.source) + " \u2014 " + link.target.rawValue, link, !drafted});
    }
    return items;
}

std::string SharingTab::addLinkChange(const PresentationModel::ExternalLink& link) {
    LinkChangeDraft draft{.id = Platform::makeUUID(), .link = link, .to = {}};
    // Copied before the draft is moved into the list, as the id is still needed for the return
    // value.
    const auto id = draft.id;
    repair_.editLinkDrafts([&](auto& drafts) { drafts.push_back(std::move(draft)); });
    repair_.discardPreview();
    return id;
}

void SharingTab::setLinkAddress(const std::string& id, const std::string& text) {
    const auto& drafts = repair_.linkDrafts();
    // An unknown id returns here, so the preview is not discarded for an edit that changes
    // nothing.
    if (std::ranges::none_of(drafts, [&](const auto& draft) { return draft.id == id; })) return;
    repair_.editLinkDrafts([&](auto& edited) {
        for (auto& draft : edited)
            if (draft.id == id) draft.to = CanonicalText(text);
    });
    repair_.discardPreview();
}

void SharingTab::removeLinkChange(const std::string& id) {
    repair_.removeLinkChange(id);
}

std::string SharingTab::removeLinkLabel(const LinkChangeDraft& draft) {
    return "Remove the change for " + draft.link.relationshipID.rawValue;
}

}  // namespace Tavolin
