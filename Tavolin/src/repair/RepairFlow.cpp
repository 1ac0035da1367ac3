// The preview and the save of a repaired copy. The engine's work and the
// fingerprints run on the shared pool; every check and every change of the
// model happens back on the GUI thread.
#include <Tavolin/repair/RepairFlowError.hpp>
#include <Tavolin/repair/RepairModel.hpp>

#include <Tavolin/MissingFileError.hpp>

#include <OOXMLCore/PackageSource.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>
#include <Platform/Tasks.hpp>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Tavolin {

using namespace PresentationModel;

namespace {

/// What a step off the GUI thread hands back: its value, or the error it threw.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

/// Runs `work` on the shared pool, then `done` with its outcome on the GUI
/// thread, unless the model is gone by then.
template <class Work, class Done>
void offGUIThread(RepairModel* model, Work work, Done done) {
    using T = decltype(work());
    Platform::ThreadPool::shared().submit(
        [guard = QPointer<RepairModel>(model), work = std::move(work), done = std::move(done)] {
            auto outcome = std::make_shared<Outcome<T>>();
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            auto* application = QCoreApplication::instance();
            if (!application) return;
            QMetaObject::invokeMethod(
                application,
                [guard, done, outcome] {
                    if (guard) done(*outcome);
                },
                Qt::QueuedConnection);
        });
}

std::exception_ptr fileChanged() {
    return std::make_exception_ptr(RepairFlowError::fileChangedSincePreview());
}

/// Fingerprints of files read in place, under the identity the file had when it was hashed. A
/// file that keeps its identity keeps its bytes (the same trust that lets a package be read in
/// place), so the checks after a preview and before a save do not hash a large deck again.
class KnownFingerprints {
public:
    std::optional<std::string> find(const Platform::FileIdentity& identity) {
        const std::lock_guard lock(mutex_);
        for (const auto& [known, fingerprint] : known_)
            if (known == identity) return fingerprint;
        return std::nullopt;
    }

    void add(const Platform::FileIdentity& identity, const std::string& fingerprint) {
        const std::lock_guard lock(mutex_);
        if (known_.size() == capacity) known_.erase(known_.begin());
        known_.emplace_back(identity, fingerprint);
    }

private:
    static constexpr std::size_t capacity = 16;
    std::mutex mutex_;
    std::vector<std::pair<Platform::FileIdentity, std::string>> known_;
};

KnownFingerprints& knownFingerprints() {
    static KnownFingerprints known;
    return known;
}

/// The SHA-256 of a package's bytes, streamed from its file when it is read in place: each read
/// checks that the file is still the one opened, so the fingerprint is that of the bytes the
/// document reads.
std::string fingerprintOf(const OOXMLCore::PackageSource& source) {
    if (const auto* memory = source.memory()) return Platform::SHA256::hex(Platform::SHA256::digest(*memory));
    const auto& identity = source.file()->identity();
    if (auto known = knownFingerprints().find(identity)) return *known;
    constexpr std::int64_t piece = std::int64_t{1} << 20;
    Platform::SHA256 hash;
    std::vector<std::uint8_t> bytes;
    for (std::int64_t offset = 0; offset < source.size(); offset += piece) {
        bytes.resize(static_cast<std::size_t>(std::min(piece, source.size() - offset)));
        source.read(offset, bytes);
        hash.update(bytes);
    }
    auto fingerprint = Platform::SHA256::hex(hash.finish());
    knownFingerprints().add(identity, fingerprint);
    return fingerprint;
}

}  // namespace

RepairServices RepairServices::engine() {
    return {[](const std::filesystem::path& url) {
                const auto document = readingFile(url, [&] { return PPTXAdapter::PresentationDocument::open(url); });
                return Source{readingFile(url, [&] { return fingerprintOf(*document.archive().source()); }),
                              [document](const RepairPlan& plan) { return document.preview(plan); },
                              [document](const RepairPlan& plan, const std::filesystem::path& destination) {
                                  return document.write(plan, destination);
                              },
                              [document, url] {
                                  // The same trust as the remembered fingerprints: a file that keeps
                                  // its identity keeps its bytes, and every read checks it again.
                                  const auto* file = document.archive().source()->file();
                                  return file && Platform::UnchangedFile::open(url, file->identity()).has_value();
                              }};
            },
            &RepairModel::fingerprint};
}

std::optional<std::string> RepairModel::fingerprint(const std::filesystem::path& url) {
    try {
        if (auto file = Platform::UnchangedFile::open(url))
            return fingerprintOf(OOXMLCore::PackageSource(std::move(*file)));
        return Platform::SHA256::hex(Platform::SHA256::digestOfFile(url));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RepairModel::failRun(const std::exception_ptr& error) {
    setLastError(failureMessage(error));
    setWorking(false);
}

// The fingerprint of the opened bytes and a second one of the file after the
// engine's work bracket the preview: a file changed meanwhile is caught, and
// so are a new document and an edited draft, checked again just before storing.
void RepairModel::previewChanges(const std::filesystem::path& url) {
    struct Run {
        RepairPlan plan;
        std::string documentID;
    };
    struct Computed {
        std::string fingerprint;
        RepairPreview preview;
        RepairServices::Source source;
    };
    const auto run = std::make_shared<const Run>(Run{buildPlan(), documentID_});
    const auto stillCurrent = [this, run] { return documentID_ == run->documentID && buildPlan() == run->plan; };
    setPreview(std::nullopt);
    setPreviewedFingerprint(std::nullopt);
    setWorking(true);

    offGUIThread(
        this,
        [open = services_.open, url, run] {
            auto source = open(url);
            auto preview = source.preview(run->plan);
            return Computed{source.fingerprint, std::move(preview), std::move(source)};
        },
        [this, url, run, stillCurrent](const Outcome<Computed>& computed) {
            if (computed.error) return failRun(computed.error);
            if (!stillCurrent()) return failRun(fileChanged());
            offGUIThread(
                this, [fingerprint = services_.fingerprint, url] { return fingerprint(url); },
                [this, url, run, stillCurrent,
                 computed = *computed.value](const Outcome<std::optional<std::string>>& now) {
                    const bool unchanged = now.value && *now.value && **now.value == computed.fingerprint;
                    if (!unchanged || !stillCurrent()) return failRun(fileChanged());
                    setPreviewedPlan(run->plan);
                    setPreview(computed.preview);
                    setPreviewedFingerprint(computed.fingerprint);
                    previewedSource_ = std::make_shared<const PreviewedSource>(PreviewedSource{url, computed.source});
                    setReport(std::nullopt);
                    setSavedCopyURL(std::nullopt);
                    setWorking(false);
                });
        });
}

// The copy is written from the very bytes whose fingerprint was compared with
// the preview's, so a file changed after that check cannot slip into the copy.
// The source the preview opened serves again while its file keeps its identity:
// opening it anew would read its directory and plan its parts once more.
void RepairModel::save(const std::filesystem::path& source, const std::filesystem::path& destination) {
    const std::string documentID = documentID_;
    setWorking(true);

    offGUIThread(
        this,
        [open = services_.open, source, previewed = previewedSource_] {
            if (previewed && previewed->url == source && previewed->source.isUnchanged &&
                previewed->source.isUnchanged())
                return previewed->source;
            return open(source);
        },
        [this, documentID, destination](const Outcome<RepairServices::Source>& opened) {
            if (opened.error) return failRun(opened.error);
            const RepairPlan plan = buildPlan();
            if (!previewedPlan_ || *previewedPlan_ != plan || !previewedFingerprint_ ||
                *previewedFingerprint_ != opened.value->fingerprint)
                return failRun(fileChanged());
            offGUIThread(
                this, [write = opened.value->write, plan, destination] { return write(plan, destination); },
                [this, documentID, plan, destination](const Outcome<RepairReport>& written) {
                    if (written.error) return failRun(written.error);
                    // A new document or an edited draft meanwhile: the copy stays valid on disk, but
                    // it no longer belongs to what the model holds.
                    if (documentID_ == documentID && buildPlan() == plan) {
                        setReport(*written.value);
                        setPreview(written.value->preview);
                        setSavedCopyURL(destination);
                        setNotice(std::nullopt);
                    }
                    setWorking(false);
                });
        });
}

}  // namespace Tavolin
