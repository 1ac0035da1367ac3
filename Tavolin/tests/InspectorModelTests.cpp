/*
 * Drives the inspector model through opens, closings and audit reruns on fake documents, and
 * checks what it publishes. The model gets its work as two functions: one turns a path and a
 * cancellation token into the reads, run through readConcurrently, and the other turns those reads
 * into an audit. Both run on workers and their results are stored on the GUI thread, so a test
 * must wait with waitUntil before it looks. Gates, promises and a latch hold workers at chosen
 * points, which fixes the order of events that would otherwise race. The ReadOutcomes test stands
 * apart and checks the rule for failures and cancellation without threads.
 */
#include <Tavolin/InspectorModel.hpp>

#include "FakeDocument.hpp"
#include "InventorySamples.hpp"
#include "TestEnvironment.hpp"

#include <PresentationModel/PresentationThemeError.hpp>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace TavolinTesting;
using PresentationModel::PresentationThemeError;
using Tavolin::InspectorModel;
using Themes::FontName;
using Themes::LanguageTag;

// Decks by file name, and an audit that records what it was given. The audit runs on workers,
// two at once when a newer request supersedes one still running; `gate`, when set, is called
// before an audit with expected languages (those the user asks for) and may hold it there.
struct Engine {
    // Filled before the first open and left alone afterwards, because the loading function
    // searches it without a lock.
    std::map<std::string, FakeDocument> decks;
    std::vector<PresentationModel::AuditInputs> audits;
    std::mutex auditsLock;
    std::function<void()> gate;

    // Both functions capture this engine by pointer, so it must outlive the model and any work
    // still running. The tests declare the engine before the model for that reason.
    Tavolin::InspectionServices services() {
        return {[this](const std::filesystem::path& url, const Platform::CancellationToken& token) {
                    const auto found = decks.find(url.filename().string());
                    // Thrown before any read starts, so a name with no deck acts as an open that
                    // fails as a whole.
                    if (found == decks.end()) throw PresentationThemeError::invalidPackage("no such deck");
                    return Tavolin::readConcurrently(found->second, token);
                },
                [this](const PresentationInventory& inventory, const PresentationThemes&, const AuditInputs& inputs) {
                    // The gate comes before the lock. An audit held here would otherwise keep a
                    // second one from being recorded. The audit made by an open has no expected
                    // languages and so passes straight by, which lets openAndWait finish while a
                    // gate is closed.
                    if (gate && !inputs.expectedLanguages.empty()) gate();
                    const std::lock_guard lock(auditsLock);
                    audits.push_back(inputs);
                    ThemeAudit audit;
                    // One issue for each occurrence, not for each language: with en-US, ja-JP,
                    // en-US in the deck and ja-JP expected, two issues result. An empty set means
                    // nothing was asked for and gives none.
                    for (const auto& occurrence : inventory.languages)
                        if (!inputs.expectedLanguages.empty() && !inputs.expectedLanguages.contains(occurrence.tag))
                            audit.issues.push_back(ThemeIssue::unexpectedLanguage(occurrence));
                    return audit;
                }};
    }
};

// The optional facets get values that differ from empty, so a test can tell a facet that was read
// from one left absent or cleared.
FakeDocument deck(std::vector<FontOccurrence> fonts, std::vector<LanguageOccurrence> languages = {}) {
    FakeDocument document;
    document.values.inventory.fonts = std::move(fonts);
    document.values.inventory.languages = std::move(languages);
    document.values.hiddenSlides = std::vector<std::int64_t>{2};
    document.values.sharingFacts = std::vector<PPTXAdapter::SlideSharingFacts>{{1, true, false}};
    document.values.masters = std::vector<MasterOutline>{MasterOutline{}};
    return document;
}

// The name serves as the whole path. No such file needs to exist, as the engine only looks up the
// last part of it.
bool openAndWait(InspectorModel& model, const std::string& name) {
    model.open(name);
    return waitUntil([&] { return !model.isLoading(); });
}

// Relies on setExpectedLanguages raising isAuditing before it returns; otherwise the wait could
// end before the audit had begun. With no presentation open there is no audit and the wait ends at
// once.
bool setLanguagesAndWait(InspectorModel& model, std::set<LanguageTag> languages) {
    model.setExpectedLanguages(std::move(languages));
    return waitUntil([&] { return !model.isAuditing(); });
}

// Holds every audit that reaches it until opened.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    // Never goes back to false, so an audit that arrives after the opening passes without
    // stopping.
    bool isOpen = false;
    // Counts arrivals and is not lowered when they leave. A value of 1 means that one audit has
    // reached the gate, whether or not it is still there.
    int waiting = 0;

    void pass() {
        std::unique_lock hold(lock);
        ++waiting;
        changed.notify_all();
        // The predicate covers both a spurious wake-up and a gate that was opened before this
        // audit came. The wait releases the lock, so open and held can run meanwhile.
        changed.wait(hold, [&] { return isOpen; });
    }
    void open() {
        const std::lock_guard hold(lock);
        isOpen = true;
        changed.notify_all();
    }
    int held() {
        const std::lock_guard hold(lock);
        return waiting;
    }
};

TEST(InspectorModel, StoresEveryFacetAndCountsFontsInstalledUnderAnyOfTheirNames) {
    Engine engine;
    // The first two names are both expected to count as installed, one of them being the Japanese
    // name. The last entry is a theme font that resolves to no name at all.
    engine.decks["deck.pptx"] = deck({namedFont("IPAGothic"), themeFont("IPA\u30B4\u30B7\u30C3\u30AF"),
                                      namedFont("DejaVuSans"), namedFont("Arial"), themeFont(std::nullopt)},
                                     {language("ja-JP")});
    InspectorModel model(engine.services());
    bool inventoryWithURL = false;
    // Records what a listener finds at the moment of the signal, which the checks after the wait
    // could not tell.
    QObject::connect(&model, &InspectorModel::urlChanged, [&] { inventoryWithURL = model.inventory().has_value(); });

    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    EXPECT_TRUE(inventoryWithURL);
    EXPECT_EQ(model.url(), std::filesystem::path("deck.pptx"));
    EXPECT_FALSE(model.lastError());
    const std::set<FontName> installed = {FontName("IPAGothic"), FontName("IPA\u30B4\u30B7\u30C3\u30AF"),
                                          FontName("DejaVuSans")};
    EXPECT_EQ(model.installedFonts(), installed);
    ASSERT_EQ(engine.audits.size(), 1u);
    // The audit must be given the same set the model publishes, or its missing fonts and the font
    // rows could disagree.
    EXPECT_EQ(engine.audits[0].installedFonts, installed);
    ASSERT_EQ(model.fonts().size(), 5u);
    // The row without a name compares unequal to Arial and so must not be flagged: unresolved is
    // not the same as missing.
    for (const auto& row : model.fonts()) EXPECT_EQ(row.isMissing, row.font == FontName("Arial")) << row.identity();
    EXPECT_EQ(model.fonts().back().identity(), "unresolved");
    EXPECT_NE(model.index().places("lang:ja-JP"), nullptr);
    EXPECT_EQ(model.languages().size(), 1u);
    EXPECT_TRUE(model.audit());
    EXPECT_EQ(model.hiddenSlides(), std::vector<std::int64_t>{2});
    EXPECT_EQ(model.masters().size(), 1u);
    EXPECT_TRUE(model.sharingFacts() && model.weight() && model.documentProperties());

    model.reset();
    EXPECT_FALSE(model.url() || model.inventory() || model.audit() || model.hiddenSlides());
    EXPECT_TRUE(model.fonts().empty() && model.index().entries.empty() && model.installedFonts().empty());
}

TEST(InspectorModel, RequiredReadsFailTheOpenAndSoftReadsLeaveTheirFacetAbsent) {
    // Two different errors with different sentences, so the case where both reads fail shows which
    // one was reported.
    const auto themeError = std::make_exception_ptr(PresentationThemeError::invalidTheme("ppt/theme/theme1.xml", "x"));
    const auto slideError = std::make_exception_ptr(PresentationThemeError::malformedXML("ppt/slides/slide2.xml", "x"));
    const std::string themeSentence =
        "The theme definition in this presentation could not be read "
        "(ppt/theme/theme1.xml).";
    const struct {
        std::map<std::string, std::exception_ptr> failures;
        std::optional<std::string> lastError;
    } cases[] = {
        {{{"themeSchemes", themeError}}, themeSentence},
        // The first failure in read order is reported.
        {{{"documentProperties", slideError}, {"themeSchemes", themeError}}, themeSentence},
        {{{"inspect", slideError}},
         "One part of this presentation could not be read (ppt/slides/slide2.xml). It may be damaged. If PowerPoint "
         "can still open it, saving a fresh copy from there often fixes it."},
        {{{"hiddenSlideNumbers", slideError}, {"masterOutline", slideError}, {"sharingFacts", slideError}},
         std::nullopt},
    };
    // For the soft failures lastError is empty, so the same checks then demand that the
    // presentation did open, only without those facets.
    for (const auto& [failures, lastError] : cases) {
        Engine engine;
        engine.decks["good.pptx"] = deck({namedFont("Arial")});
        engine.decks["bad.pptx"] = deck({namedFont("Arial")});
        engine.decks["bad.pptx"].failures = failures;
        InspectorModel model(engine.services());
        // The good deck goes first so that there is something to leave behind: its hidden slide,
        // sharing facts and master would show up below if the second open failed to clear them.
        ASSERT_TRUE(openAndWait(model, "good.pptx"));
        ASSERT_TRUE(openAndWait(model, "bad.pptx"));

        EXPECT_EQ(model.lastError(), lastError);
        EXPECT_EQ(model.url().has_value(), !lastError);
        EXPECT_EQ(model.inventory().has_value(), !lastError);
        EXPECT_FALSE(model.hiddenSlides() || model.sharingFacts());
        EXPECT_TRUE(model.masters().empty());
    }
}

TEST(InspectorModel, EveryWriteOfExpectedLanguagesRerunsTheAudit) {
    Engine engine;
    engine.decks["deck.pptx"] = deck({}, {language("en-US"), language("ja-JP"), language("en-US")});
    InspectorModel model(engine.services());

    model.setExpectedLanguages({LanguageTag("ja-JP")});  // nothing open: no audit, nothing to wait for
    EXPECT_FALSE(model.isAuditing());
    EXPECT_FALSE(model.audit());
    EXPECT_TRUE(model.summary().counts.empty());
    EXPECT_TRUE(engine.audits.empty());

    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    EXPECT_TRUE(model.expectedLanguages().empty());  // every open forgets them
    int summaries = 0;
    QObject::connect(&model, &InspectorModel::summaryChanged, [&] { ++summaries; });
    // The second write repeats the first and the third empties the set, yet each must cause a
    // rerun. Skipping equal values would give fewer audits than expected.
    for (const auto& languages :
         {std::set{LanguageTag("ja-JP")}, std::set{LanguageTag("ja-JP")}, std::set<LanguageTag>{}})
        ASSERT_TRUE(setLanguagesAndWait(model, languages));
    // One audit from the open plus three reruns. Index 0 is the open's, so index 1 belongs to the
    // first write.
    ASSERT_EQ(engine.audits.size(), 4u);
    EXPECT_EQ(engine.audits[1].expectedLanguages, std::set{LanguageTag("ja-JP")});
    EXPECT_EQ(summaries, 3);
    EXPECT_TRUE(model.summary().unexpectedLanguages.empty());

    ASSERT_TRUE(setLanguagesAndWait(model, {LanguageTag("ja-JP")}));
    ASSERT_EQ(model.summary().unexpectedLanguages.size(), 1u);
    // The two en-US runs are separate issues in the audit but one entry in the summary, with a
    // count of 2.
    EXPECT_EQ(model.summary().unexpectedLanguages[0].count, 2);
    // A rerun must carry the installed fonts along, though only the languages changed.
    EXPECT_TRUE(engine.audits.back().installedFonts.has_value());
}

// The rerun leaves the GUI thread at once, busy until its result is stored there; a newer request
// supersedes one still running, and closing the presentation drops the one in flight.
TEST(InspectorModel, ARerunOfTheAuditRunsOffTheGUIThreadAndTheLatestRequestWins) {
    Engine engine;
    engine.decks["deck.pptx"] = deck({}, {language("en-US"), language("ja-JP"), language("en-US")});
    Gate gate;
    Gate closing;
    std::atomic<Gate*> current = &gate;  // a superseded audit may still be leaving the first gate
    engine.gate = [&] { current.load()->pass(); };
    InspectorModel model(engine.services());
    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    // The figure 99 stands for no audit at the time of the signal, a number of findings these
    // languages cannot produce.
    std::vector<std::pair<bool, std::size_t>> heard;  // (auditing, findings) at each summary
    QObject::connect(&model, &InspectorModel::summaryChanged, [&] {
        heard.emplace_back(model.isAuditing(), model.audit() ? model.audit()->issues.size() : 99);
    });

    model.setExpectedLanguages({LanguageTag("ja-JP")});  // two findings: the English runs
    EXPECT_TRUE(model.isAuditing());
    // Without this wait the second request might come before the first audit had started, and
    // nothing running would be superseded.
    ASSERT_TRUE(waitUntil([&] { return gate.held() == 1; }));  // the audit waits on a worker
    model.setExpectedLanguages({LanguageTag("en-US")});        // one finding: the Japanese run
    EXPECT_TRUE(model.isAuditing());
    EXPECT_TRUE(model.audit() && model.audit()->issues.empty());  // the open's audit until then
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !model.isAuditing(); }));
    QCoreApplication::processEvents();  // the superseded result, had it been posted
    // Exactly one summary, with isAuditing already false when it is heard. The superseded audit
    // has two findings, so its result would add an entry ending in 2.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, std::size_t>>{{false, 1}}));
    EXPECT_EQ(model.summary().unexpectedLanguages.size(), 1u);

    // The first gate is open for good, so holding another audit takes a new one.
    current = &closing;
    model.setExpectedLanguages({LanguageTag("ja-JP")});
    ASSERT_TRUE(waitUntil([&] { return closing.held() == 1; }));
    // Closing must end the busy state at once, while the worker is still held at the gate.
    model.reset();
    EXPECT_FALSE(model.isAuditing() || model.audit());
    closing.open();
    // Gives the released worker time to finish and post its result, which processEvents would then
    // deliver. The checks below would see it if the model still accepted it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.audit());
    EXPECT_TRUE(model.summary().counts.empty());
}

// A document whose every read first calls `onRead` with its name, then returns an empty value.
struct ProbeDocument {
    // Called from several workers at once, so a callback must guard what it shares. When it
    // throws, the value after the comma is never reached and the read fails with that error.
    std::function<void(const std::string&)> onRead;

    PresentationInventory inspect() const { return onRead("inspect"), PresentationInventory{}; }
    PresentationThemes themeSchemes() const { return onRead("themeSchemes"), PresentationThemes{}; }
    std::vector<ExternalLink> externalLinks() const { return onRead("externalLinks"), std::vector<ExternalLink>{}; }
    PackageWeight weight(int) const { return onRead("weight"), PackageWeight{}; }
    std::vector<EmbeddedFont> embeddedFonts() const { return onRead("embeddedFonts"), std::vector<EmbeddedFont>{}; }
    DocumentProperties documentProperties() const { return onRead("documentProperties"), DocumentProperties{}; }
    std::vector<PPTXAdapter::SlideSharingFacts> sharingFacts() const {
        return onRead("sharingFacts"), std::vector<PPTXAdapter::SlideSharingFacts>{};
    }
    std::vector<std::int64_t> hiddenSlideNumbers() const {
        return onRead("hiddenSlideNumbers"), std::vector<std::int64_t>{};
    }
    std::vector<MasterOutline> masterOutline() const { return onRead("masterOutline"), std::vector<MasterOutline>{}; }
};

// The loading function keeps its own copy of the document, but what onRead captured by reference
// still belongs to the test and must outlive the reads. The audit finds nothing, as these tests
// look only at the reads.
Tavolin::InspectionServices probing(ProbeDocument document) {
    return {[document](const std::filesystem::path&, const Platform::CancellationToken& token) {
                return Tavolin::readConcurrently(document, token);
            },
            [](const PresentationInventory&, const PresentationThemes&, const AuditInputs&) { return ThemeAudit{}; }};
}

TEST(InspectorModel, TheNineReadsRunAtOnceAwayFromTheGUIThread) {
    // As many reads as the pool has threads are in flight together, up to all nine.
    const std::size_t target = std::min<std::size_t>(9, Platform::ThreadPool::shared().threadCount());
    std::mutex mutex;
    std::condition_variable arrived;
    std::size_t running = 0, mostAtOnce = 0;
    std::set<std::string> reads;
    bool onGUIThread = false;
    const auto guiThread = std::this_thread::get_id();
    InspectorModel model(probing({[&](const std::string& read) {
        std::unique_lock lock(mutex);
        reads.insert(read);
        onGUIThread = onGUIThread || std::this_thread::get_id() == guiThread;
        // Each read counts itself in and then stays, so the peak grows only if others start while
        // it waits.
        mostAtOnce = std::max(mostAtOnce, ++running);
        arrived.notify_all();
        // Waits on the peak, not on the current number, because the peak does not fall again. With
        // a target of 4, the fifth read finds it already met and goes straight on. The two-second
        // limit makes reads that run one after another fail the check below instead of hanging.
        arrived.wait_for(lock, std::chrono::seconds(2), [&] { return mostAtOnce >= target; });
        --running;
    }}));

    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    EXPECT_FALSE(model.lastError());
    EXPECT_EQ(reads.size(), 9u);
    EXPECT_EQ(mostAtOnce, target);
    EXPECT_FALSE(onGUIThread);
}

TEST(InspectorModel, AFailedRequiredReadCancelsTheReadsStillRunning) {
    std::atomic<bool> weightStarted = false, weightCancelled = false;
    InspectorModel model(probing({[&](const std::string& read) {
        // Waits at most two seconds, 200 ticks of 10 milliseconds, so the test still ends if the
        // weight read does not start.
        if (read == "inspect") {
            // Fail only once the weight read is under way, so it has something to give up.
            for (int tick = 0; tick < 200 && !weightStarted; ++tick)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            throw PresentationThemeError::invalidPackage("inspect");
        }
        // The other reads succeed at once, leaving weight as the one that can be cancelled.
        if (read != "weight") return;
        weightStarted = true;
        // A long read that gives up only when cancelled.
        for (int tick = 0; tick < 1000; ++tick) {
            try {
                // Takes no token here: the read learns of the cancellation through the call alone,
                // which throws once it has been requested. The error is noted and thrown on, so
                // the read ends as cancelled and not as a success.
                Platform::checkCancellation();
            } catch (const Platform::CancellationError&) {
                weightCancelled = true;
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }}));

    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    // Looked at right after loading ends, so this also requires the open to wait for the cancelled
    // read to finish before it reports.
    EXPECT_TRUE(weightCancelled);
    // The sentence names the failure of inspect; the cancellation it caused must not take its
    // place.
    EXPECT_EQ(model.lastError(),
              "This file could not be read as a presentation (inspect). It may be damaged. If "
              "PowerPoint can still open it, saving a fresh copy from there often fixes it.");
    EXPECT_FALSE(model.url() || model.inventory() || model.weight());
}

// Reads are met in order: a later read failing first neither cuts an earlier
// one short nor takes the place of its failure.
TEST(InspectorModel, TheFirstFailureInReadOrderIsReportedWhicheverFailsFirst) {
    // Lets the theme read go on only after the properties read has reached its failure.
    std::latch propertiesFailed(1);
    std::atomic<bool> themesCancelled = false;
    InspectorModel model(probing({[&](const std::string& read) {
        if (read == "documentProperties") {
            propertiesFailed.count_down();
            throw PresentationThemeError::malformedXML("docProps/core.xml", "x");
        }
        if (read != "themeSchemes") return;
        // The later failure always comes first, however loaded the machine is.
        propertiesFailed.wait();
        try {
            // A cancellation prompted by the later failure would follow it at once; the
            // deterministic account of when reads cancel is ReadOutcomes' test below.
            for (int tick = 0; tick < 500; ++tick) {
                Platform::checkCancellation();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const Platform::CancellationError&) {
            themesCancelled = true;
            throw;
        }
        // The theme read runs to its own end and fails there. It comes earlier in read order, so
        // its sentence is expected although the properties failed first.
        throw PresentationThemeError::invalidTheme("ppt/theme/theme1.xml", "x");
    }}));

    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    EXPECT_FALSE(themesCancelled);
    EXPECT_EQ(model.lastError(), "The theme definition in this presentation could not be read (ppt/theme/theme1.xml).");
}

// Outcomes in the order reads end, against what must be cancelled and reported.
TEST(ReadOutcomes, FailuresAreMetInReadOrderWhateverOrderTheyEndIn) {
    const auto e0 = std::make_exception_ptr(std::runtime_error("read 0"));
    const auto e1 = std::make_exception_ptr(std::runtime_error("read 1"));
    const auto e2 = std::make_exception_ptr(std::runtime_error("read 2"));
    const auto soft = std::make_exception_ptr(std::runtime_error("soft read"));
    const auto cancelled = std::make_exception_ptr(Platform::CancellationError());
    // One read's end: its place in read order, its error or null for success, and whether settle
    // must then ask for the others to be cancelled.
    struct Outcome {
        std::size_t read;
        std::exception_ptr error;
        bool cancelsNow;
    };
    const struct {
        const char* what;
        std::vector<Outcome> outcomes;
        std::exception_ptr reported;
    } cases[] = {
        {"the first read failing cancels at once", {{0, e0, true}}, e0},
        {"a later failure waits for the earlier reads", {{2, e2, false}, {0, nullptr, false}, {1, e1, true}}, e1},
        {"an earlier success lets a waiting failure cancel", {{1, e1, false}, {0, nullptr, true}}, e1},
        {"a soft read's failure never cancels",
         {{3, soft, false}, {0, nullptr, false}, {1, nullptr, false}, {2, nullptr, false}},
         nullptr},
        {"a read cancelled by the failure is not the failure reported",
         {{0, nullptr, false}, {2, e2, false}, {1, cancelled, true}},
         e2},
        {"a cancellation alone is reported as such", {{0, cancelled, true}}, cancelled},
    };
    for (const auto& [what, outcomes, reported] : cases) {
        SCOPED_TRACE(what);
        // Reads 0 to 2 are required and read 3 is soft.
        Tavolin::ReadOutcomes order({true, true, true, false});
        // In the second case, read 2 fails while 0 and 1 are pending, so nothing is cancelled.
        // Read 0 succeeds, but 1 is still open. Then read 1 fails with all before it settled,
        // which cancels at once, and e1 is reported over the e2 that came first.
        for (const auto& [read, error, cancelsNow] : outcomes) EXPECT_EQ(order.settle(read, error), cancelsNow) << read;
        // Exception pointers are equal when they refer to the same exception object, so this
        // checks which error is kept and not just its text.
        EXPECT_EQ(order.failure(), reported);
    }
}

TEST(InspectorModel, OverlappingOpensNeverMixTheirResults) {
    Engine engine;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    engine.decks["slow.pptx"] = deck({namedFont("Slow Font")});
    // The lambda holds its own copy of the shared future, and its worker blocks until the promise
    // is fulfilled.
    engine.decks["slow.pptx"].whileInspecting = [released] { released.wait(); };
    engine.decks["fast.pptx"] = deck({namedFont("Fast Font")});
    // The fast deck has no hidden slides and its read of them fails, so a value in that facet
    // could only have come from the slow deck.
    engine.decks["fast.pptx"].values.hiddenSlides.reset();
    engine.decks["fast.pptx"].failures["hiddenSlideNumbers"] =
        std::make_exception_ptr(PresentationThemeError::invalidPackage("x"));
    InspectorModel model(engine.services());

    model.open("slow.pptx");
    EXPECT_TRUE(model.isLoading());
    std::vector<bool> loading;  // the newer open takes over without isLoading dropping in between
    QObject::connect(&model, &InspectorModel::isLoadingChanged, [&] { loading.push_back(model.isLoading()); });
    ASSERT_TRUE(openAndWait(model, "fast.pptx"));
    // The signal is connected after the slow open has begun, so a single false is the end of the
    // fast one. A false and true pair before it would mean the busy state had flickered.
    EXPECT_EQ(loading, std::vector<bool>{false});
    // Released only after the fast open has finished, so the older result is the last to arrive,
    // the order in which it could overwrite the newer one.
    release.set_value();
    // Let the abandoned open end and deliver (or not) before looking again.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));

    EXPECT_EQ(model.url(), std::filesystem::path("fast.pptx"));
    ASSERT_EQ(model.fonts().size(), 1u);
    EXPECT_EQ(model.fonts()[0].font, FontName("Fast Font"));
    EXPECT_FALSE(model.hiddenSlides());
    EXPECT_FALSE(model.lastError());
    EXPECT_FALSE(model.isLoading());
    // The one audit belongs to the fast deck: a superseded open must not go on to audit what it
    // read.
    EXPECT_EQ(engine.audits.size(), 1u);
}

TEST(InspectorModel, ClosingWhileAnOpenRunsDropsThatOpen) {
    Engine engine;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    engine.decks["slow.pptx"] = deck({namedFont("Slow Font")});
    engine.decks["slow.pptx"].whileInspecting = [released] { released.wait(); };
    InspectorModel model(engine.services());

    model.open("slow.pptx");
    // Loading must end at once, although the worker is still blocked inside inspect.
    model.reset();
    EXPECT_FALSE(model.isLoading());
    release.set_value();
    // The condition never holds, so this runs for the full 300 milliseconds and leaves time for a
    // late result to be delivered.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    // The dropped open must leave no message either, since the user closed it and nothing failed.
    EXPECT_FALSE(model.url() || model.inventory() || model.lastError());
    EXPECT_TRUE(engine.audits.empty());
}

TEST(InspectorModel, AFailedOpenClearsThePreviousPresentationAndKeepsItsMessage) {
    Engine engine;
    engine.decks["deck.pptx"] = deck({namedFont("Arial")});
    InspectorModel model(engine.services());
    ASSERT_TRUE(openAndWait(model, "deck.pptx"));
    // The engine has no deck of this name, so the open fails while the first presentation is still
    // in the model.
    ASSERT_TRUE(openAndWait(model, "missing.pptx"));
    const std::string sentence =
        "This file could not be read as a presentation (no such deck). It may be damaged. "
        "If PowerPoint can still open it, saving a fresh copy from there often fixes it.";
    EXPECT_EQ(model.lastError(), sentence);
    EXPECT_FALSE(model.url() || model.inventory());
    // The lists derived from the old inventory must go with it, or the fonts of a closed deck
    // would stand beside the error.
    EXPECT_TRUE(model.fonts().empty());

    ASSERT_TRUE(openAndWait(model, "deck.pptx"));  // a success leaves the old message for the alert
    EXPECT_EQ(model.lastError(), sentence);
    EXPECT_TRUE(model.url());
}

}  // namespace
