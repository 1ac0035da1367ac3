#include <Tavolin/InspectorModel.hpp>

#include <Tavolin/ChangeNotification.hpp>
#include <Tavolin/InstalledFonts.hpp>
#include <Tavolin/UserMessage.hpp>

#include <QCoreApplication>
#include <QPointer>

namespace Tavolin {

using namespace PresentationModel;

/// What an open hands back to the GUI thread: the reads and what was built from them.
struct InspectorModel::Inspection {
    std::filesystem::path url;
    PresentationReads reads;
    std::set<Themes::FontName> installedFonts;
    std::vector<FontUsage> fonts;
    OccurrenceIndex index;
    std::vector<LanguageUsage> languages;
    /// The audit with the inputs every open starts from: the installed fonts and no expected languages.
    AuditInputs auditInputs;
    ThemeAudit audit;
    AuditSummary summary;
};

/// A closed inspection's largest values, freed on a worker: dropping a big deck's inventory
/// and audit takes tens of milliseconds.
struct InspectorModel::Leftovers {
    Shared<PresentationInventory> inventory;
    Shared<ThemeAudit> audit;
    std::vector<FontUsage> fonts;
    OccurrenceIndex index;
    std::vector<LanguageUsage> languages;
};

/// What an audit on a worker hands back to the GUI thread.
struct InspectorModel::AuditResult {
    Shared<ThemeAudit> audit;
    /// Whether it differs from the audit stored when it started, which is still the stored one
    /// whenever the result is taken: every other change of the audit supersedes the request.
    bool changed = false;
    AuditSummary summary;
};

/// Marks the changes made while it lives as one group: announcementsEnded follows the
/// outermost group's last announcement.
class InspectorModel::Announcements {
public:
    explicit Announcements(InspectorModel& model) : model_(model) { ++model_.announcing_; }
    ~Announcements() {
        if (--model_.announcing_ == 0) Q_EMIT model_.announcementsEnded();
    }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

private:
    InspectorModel& model_;
};

namespace {

template <class T>
std::shared_ptr<const std::optional<T>> shared(std::optional<T> value = std::nullopt) {
    return std::make_shared<const std::optional<T>>(std::move(value));
}

// Like store, for a value shared with a running audit: the audit keeps the one it reads.
template <class T, class Signal>
void storeShared(std::shared_ptr<const std::optional<T>>& member, std::optional<T> value, Signal signal,
                 std::vector<Signal>& changed) {
    if (*member == value) return;
    member = shared(std::move(value));
    changed.push_back(signal);
}

// Drops a large value on a worker: freeing a big deck's inventory or audit takes tens of
// milliseconds.
template <class T>
void releaseOnWorker(std::shared_ptr<T> value) {
    Platform::ThreadPool::shared().submit([value = std::move(value)]() mutable { value.reset(); });
}

// The deck's resolved font names that an installed font answers to.
std::set<Themes::FontName> installedFontsOf(const PresentationInventory& inventory) {
    const auto& installed = installedFontNames();
    std::set<Themes::FontName> names;
    for (const auto& font : inventory.fonts)
        if (font.resolvedFont && installed.contains(*font.resolvedFont)) names.insert(*font.resolvedFont);
    return names;
}

// Like setNotifying, with the signal kept for later so that related values are all stored first.
template <class T, class Signal>
void store(T& member, T value, Signal signal, std::vector<Signal>& changed) {
    if (assignIfChanged(member, std::move(value))) changed.push_back(signal);
}

// Empties a member, handing its value to `bin`.
template <class T, class Signal>
void retire(T& member, T& bin, Signal signal, std::vector<Signal>& changed) {
    if (member == T{}) return;
    bin = std::exchange(member, T{});
    changed.push_back(signal);
}

template <class T, class Signal>
void retire(std::shared_ptr<const std::optional<T>>& member, std::shared_ptr<const std::optional<T>>& bin,
            Signal signal, std::vector<Signal>& changed) {
    if (!*member) return;
    bin = std::exchange(member, shared<T>());
    changed.push_back(signal);
}

}  // namespace

InspectorModel::InspectorModel(QObject* parent) : InspectorModel(InspectionServices::engine(), parent) {}

InspectorModel::InspectorModel(InspectionServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      inventory_(shared<PresentationInventory>()),
      themes_(shared<PresentationThemes>()),
      audit_(shared<ThemeAudit>()) {}

InspectorModel::~InspectorModel() {
    if (running_) running_->cancel();
    if (runningAudit_) runningAudit_->cancel();
}

void InspectorModel::setLastError(std::optional<std::string> message) {
    setNotifying(this, &InspectorModel::lastErrorChanged, lastError_, std::move(message));
}

void InspectorModel::setExpectedLanguages(std::set<Themes::LanguageTag> languages) {
    setNotifying(this, &InspectorModel::expectedLanguagesChanged, expectedLanguages_, std::move(languages));
    recomputeAudit();
}

void InspectorModel::setLoading(std::optional<std::filesystem::path> url) {
    const bool loading = url.has_value();
    setNotifying(this, &InspectorModel::loadingURLChanged, loadingURL_, std::move(url));
    setNotifying(this, &InspectorModel::isLoadingChanged, isLoading_, loading);
}

void InspectorModel::cancelRunningOpen() {
    ++generation_;
    if (!running_) return;
    running_->cancel();
    running_.reset();
}

void InspectorModel::open(const std::filesystem::path& url) {
    // A newer open replaces a running one without isLoading dropping in between.
    clearInspection();
    setLoading(url);
    const std::uint64_t generation = generation_;
    const Platform::CancellationToken token;
    running_ = token;
    QPointer<InspectorModel> model(this);
    Platform::ThreadPool::shared().submit([model, generation, token, url, read = services_.read,
                                           audit = services_.audit] {
        std::shared_ptr<Inspection> inspection;
        std::string failure;
        try {
            inspection = std::make_shared<Inspection>();
            inspection->url = url;
            inspection->reads = read(url, token);
            const auto& inventory = inspection->reads.inventory;
            inspection->installedFonts = installedFontsOf(inventory);
            inspection->fonts =
                makeFontUsage(inventory.fonts, {inspection->installedFonts.begin(), inspection->installedFonts.end()});
            inspection->index = OccurrenceIndex::build(inventory, occurrencePlaceLimit);
            inspection->languages = makeLanguageUsage(inventory.languages);
            // The first audit of an open copies every finding of the deck, too slow for the GUI
            // thread on a large one.
            if (token.isCancelled()) throw Platform::CancellationError();
            inspection->auditInputs = {inspection->installedFonts, {}};
            inspection->audit = audit(inventory, inspection->reads.themes, inspection->auditInputs);
            inspection->summary = makeSummary(inspection->audit);
        } catch (...) {
            inspection.reset();
            failure = userMessage(std::current_exception());
        }
        auto* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [model, generation, inspection, failure] {
                if (!model) return;
                if (inspection)
                    model->finishOpen(generation, inspection);
                else
                    model->failOpen(generation, failure);
            },
            Qt::QueuedConnection);
    });
}

void InspectorModel::failOpen(std::uint64_t generation, const std::string& message) {
    if (generation != generation_) return;
    running_.reset();
    setLastError(message);
    setLoading(std::nullopt);
}

void InspectorModel::finishOpen(std::uint64_t generation, std::shared_ptr<Inspection> inspection) {
    if (generation != generation_) return;
    const Announcements group(*this);
    auto& reads = inspection->reads;
    std::vector<Signal> changed;
    // url and inventory are both stored before anyone hears of either.
    store(url_, std::optional(inspection->url), &InspectorModel::urlChanged, changed);
    storeShared(inventory_, std::optional(std::move(reads.inventory)), &InspectorModel::inventoryChanged, changed);
    storeShared(themes_, std::optional(std::move(reads.themes)), &InspectorModel::themesChanged, changed);
    store(installedFonts_, std::move(inspection->installedFonts), &InspectorModel::installedFontsChanged, changed);
    store(fonts_, std::move(inspection->fonts), &InspectorModel::fontsChanged, changed);
    index_ = std::move(inspection->index);
    changed.push_back(&InspectorModel::indexChanged);
    store(languages_, std::move(inspection->languages), &InspectorModel::languagesChanged, changed);
    store(externalLinks_, std::move(reads.externalLinks), &InspectorModel::externalLinksChanged, changed);
    store(weight_, std::optional(std::move(reads.weight)), &InspectorModel::weightChanged, changed);
    store(embeddedFonts_, std::move(reads.embeddedFonts), &InspectorModel::embeddedFontsChanged, changed);
    store(documentProperties_, std::optional(std::move(reads.documentProperties)),
          &InspectorModel::documentPropertiesChanged, changed);
    store(sharingFacts_, std::move(reads.sharingFacts), &InspectorModel::sharingFactsChanged, changed);
    store(hiddenSlides_, std::move(reads.hiddenSlides), &InspectorModel::hiddenSlidesChanged, changed);
    store(masters_, reads.masters.value_or(std::vector<MasterOutline>{}), &InspectorModel::mastersChanged, changed);
    emitAll(changed);
    if (inspection->auditInputs == AuditInputs{installedFonts_, expectedLanguages_}) {
        cancelRunningAudit();
        auto audit = std::optional(std::move(inspection->audit));
        const bool auditChanged = audit != *audit_;
        storeAudit(shared(std::move(audit)), auditChanged, std::move(inspection->summary));
    } else
        recomputeAudit();
    running_.reset();
    setLoading(std::nullopt);
}

void InspectorModel::clearFacets(std::vector<Signal>& changed) {
    auto leftovers = std::make_shared<Leftovers>();
    store(url_, std::optional<std::filesystem::path>{}, &InspectorModel::urlChanged, changed);
    retire(inventory_, leftovers->inventory, &InspectorModel::inventoryChanged, changed);
    storeShared(themes_, std::optional<PresentationThemes>{}, &InspectorModel::themesChanged, changed);
    retire(audit_, leftovers->audit, &InspectorModel::auditChanged, changed);
    retire(fonts_, leftovers->fonts, &InspectorModel::fontsChanged, changed);
    leftovers->index = std::exchange(index_, OccurrenceIndex{});
    changed.push_back(&InspectorModel::indexChanged);
    retire(languages_, leftovers->languages, &InspectorModel::languagesChanged, changed);
    store(externalLinks_, std::vector<ExternalLink>{}, &InspectorModel::externalLinksChanged, changed);
    store(weight_, std::optional<PackageWeight>{}, &InspectorModel::weightChanged, changed);
    store(embeddedFonts_, std::vector<EmbeddedFont>{}, &InspectorModel::embeddedFontsChanged, changed);
    store(documentProperties_, std::optional<DocumentProperties>{}, &InspectorModel::documentPropertiesChanged,
          changed);
    store(masters_, std::vector<MasterOutline>{}, &InspectorModel::mastersChanged, changed);
    store(sharingFacts_, std::optional<std::vector<PPTXAdapter::SlideSharingFacts>>{},
          &InspectorModel::sharingFactsChanged, changed);
    store(hiddenSlides_, std::optional<std::vector<std::int64_t>>{}, &InspectorModel::hiddenSlidesChanged, changed);
    store(installedFonts_, std::set<Themes::FontName>{}, &InspectorModel::installedFontsChanged, changed);
    releaseOnWorker(std::move(leftovers));
}

void InspectorModel::reset() {
    clearInspection();
    setLoading(std::nullopt);  // an open still running is abandoned
}

void InspectorModel::clearInspection() {
    const Announcements group(*this);
    cancelRunningOpen();
    std::vector<Signal> changed;
    clearFacets(changed);
    emitAll(changed);
    setExpectedLanguages({});
}

void InspectorModel::cancelRunningAudit() {
    ++auditGeneration_;
    if (!runningAudit_) return;
    runningAudit_->cancel();
    runningAudit_.reset();
}

void InspectorModel::recomputeAudit() {
    cancelRunningAudit();
    if (!inventory() || !themes()) {
        storeAudit(shared<ThemeAudit>(), audit().has_value(), AuditSummary{});
        return;
    }
    // A large deck's audit copies every finding, hundreds of milliseconds at thousands of slides,
    // so it runs on a worker over the values it shares with the model.
    const std::uint64_t generation = auditGeneration_;
    const Platform::CancellationToken token;
    runningAudit_ = token;
    setNotifying(this, &InspectorModel::isAuditingChanged, isAuditing_, true);
    QPointer<InspectorModel> model(this);
    Platform::ThreadPool::shared().submit([model, generation, token, inventory = inventory_, themes = themes_,
                                           previous = audit_, inputs = AuditInputs{installedFonts_, expectedLanguages_},
                                           audit = services_.audit] {
        if (token.isCancelled()) return;
        std::shared_ptr<AuditResult> result;
        try {
            const Platform::CancellationScope scope(token);
            auto fresh = std::optional(audit(**inventory, **themes, inputs));
            result = std::make_shared<AuditResult>();
            result->summary = makeSummary(*fresh);
            result->changed = fresh != *previous;
            result->audit = shared(std::move(fresh));
        } catch (...) {
            result.reset();  // the audit itself never fails; a cancelled one is superseded
        }
        auto* application = QCoreApplication::instance();
        if (token.isCancelled() || !application) return;
        QMetaObject::invokeMethod(
            application,
            [model, generation, result] {
                if (model) model->finishAudit(generation, result);
            },
            Qt::QueuedConnection);
    });
}

void InspectorModel::finishAudit(std::uint64_t generation, std::shared_ptr<AuditResult> result) {
    if (generation != auditGeneration_) return;
    runningAudit_.reset();
    if (!result) {
        storeAudit(audit_, false, summary_);
        return;
    }
    storeAudit(std::move(result->audit), result->changed, std::move(result->summary));
}

void InspectorModel::storeAudit(Shared<ThemeAudit> audit, bool changed, AuditSummary summary) {
    std::vector<Signal> announced;
    if (changed) {
        releaseOnWorker(std::exchange(audit_, std::move(audit)));
        announced.push_back(&InspectorModel::auditChanged);
    }
    summary_ = std::move(summary);
    announced.push_back(&InspectorModel::summaryChanged);
    // Whoever hears of the new audit finds the model no longer auditing.
    const bool wasAuditing = std::exchange(isAuditing_, false);
    emitAll(announced);
    if (wasAuditing) Q_EMIT isAuditingChanged();
}

void InspectorModel::emitAll(const std::vector<Signal>& changed) {
    for (Signal signal : changed) (this->*signal)();
}

}  // namespace Tavolin
