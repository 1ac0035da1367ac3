/*
 * Holds the repair state of the open presentation: typography draft, slides to reveal, notice,
 * last error and the place of a saved copy. Setters go through setNotifying with the signal that
 * belongs to the field, and reset moves the model on to a new document identity. The plan is built
 * from the state on demand, and naming helpers and error wording serve the save step.
 */
#include <Tavolin/RepairModel.hpp>

#include <Tavolin/RepairFlowError.hpp>
#include <Tavolin/UserMessage.hpp>

#include <Platform/Identity.hpp>
#include <Tavolin/ChangeNotification.hpp>

#include <algorithm>
#include <cctype>

namespace Tavolin {

RepairModel::RepairModel(QObject* parent) : QObject(parent), documentIdentity_(Platform::makeUUID()) {}

void RepairModel::setLastError(std::optional<std::string> message) {
    setNotifying(this, &RepairModel::lastErrorChanged, lastError_, std::move(message));
}

void RepairModel::setNotice(std::optional<std::string> message) {
    setNotifying(this, &RepairModel::noticeChanged, notice_, std::move(message));
}

void RepairModel::setSlidesToReveal(std::set<std::int64_t> slides) {
    setNotifying(this, &RepairModel::slidesToRevealChanged, slidesToReveal_, std::move(slides));
}

void RepairModel::setSavedCopyURL(std::optional<std::filesystem::path> url) {
    setNotifying(this, &RepairModel::savedCopyURLChanged, savedCopyURL_, std::move(url));
}

// The new identity is announced first, so a directly connected listener still sees the old draft
// and slides at that moment. lastError_ is left as it is.
void RepairModel::reset() {
    documentIdentity_ = Platform::makeUUID();
    Q_EMIT documentIdentityChanged();
    setNotifying(this, &RepairModel::typographyChanged, typography_, TypographyDraft{});
    setSlidesToReveal({});
    setSavedCopyURL(std::nullopt);
    setNotice(std::nullopt);
    if (preview_) {
        preview_.reset();
        Q_EMIT previewChanged();
    }
}

// Only the slides to reveal go into the plan; the typography draft does not.
PresentationModel::RepairPlan RepairModel::buildPlan() const {
    PresentationModel::RepairPlan plan;
    plan.slidesToReveal.assign(slidesToReveal_.begin(), slidesToReveal_.end());
    return plan;
}

// A recorded saved copy makes this false even while the plan still has content.
bool RepairModel::holdsUnsavedChanges() const {
    return !buildPlan().isEmpty() && !savedCopyURL_;
}

std::vector<std::string> RepairModel::conflicts() const {
    return {};
}

// With no drafts there is never a plan to preview or save.
void RepairModel::previewChanges(const std::filesystem::path&) {}
void RepairModel::save(const std::filesystem::path&, const std::filesystem::path&) {}

std::string RepairModel::suggestedCopyName(const std::filesystem::path& url) {
    std::string extension = url.has_extension() ? url.extension().string().substr(1) : "";
    // Covers a name ending in a bare dot as well as one without an extension. "deck.potx" gives
    // "deck (repaired).potx", while "deck" and "deck." both give "deck (repaired).pptx".
    if (extension.empty()) extension = "pptx";
    return url.stem().string() + " (repaired)." + extension;
}

// A recognised extension narrows the choice to that one type, so "Deck.POTX" gives only "potx";
// any other name offers all four.
std::vector<std::string> RepairModel::saveFileTypes(const std::string& suggestedName) {
    std::vector<std::string> types = {"pptx", "pptm", "potx", "potm"};
    const std::filesystem::path name(suggestedName);
    std::string extension = name.has_extension() ? name.extension().string().substr(1) : "";
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(types.begin(), types.end(), extension) != types.end()) return {extension};
    return types;
}

std::string RepairModel::failureMessage(const std::exception& error) {
    if (dynamic_cast<const RepairFlowError*>(&error))
        return "This presentation changed after the preview. Preview the changes again before saving.";
    return userMessage(error);
}

// Rethrowing is the way to learn the type behind the pointer. A null pointer throws nothing and,
// like every other error, falls through to userMessage.
std::string RepairModel::failureMessage(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const RepairFlowError& changed) {
        return failureMessage(changed);
    } catch (...) {
    }
    return userMessage(error);
}

}  // namespace Tavolin
