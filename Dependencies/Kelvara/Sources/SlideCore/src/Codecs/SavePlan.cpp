/*
 * Saves in two phases: planWrite runs the codec for real, keeps the encoded result and compares
 * the written package with the source archive part by part, while encoded and save later hand out
 * that same result without encoding again. The codec identity and the fingerprints of source,
 * model and options tie a plan to its inputs, and a mismatch in one of them throws stalePlan. A
 * refusal by the codec becomes an error diagnostic inside the plan, so it turns into a throw only
 * when encoded is asked for the bytes. The async forms run the same methods on the pool with
 * copies of their arguments.
 */
#include "SlideCore/SavePlan.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include <Platform/Tasks.hpp>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/FileTarget.hpp>
#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/SaturatingCount.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlideCore {

using Platform::Field;

namespace {

// The written package is our own output and already bounded by the model, so
// only the XML limits apply when it is reopened.
PackageLimits reopeningLimits() {
    PackageLimits limits;
    limits.maxEntries = std::numeric_limits<std::int64_t>::max();
    limits.maxExpandedBytes = std::numeric_limits<std::int64_t>::max();
    limits.maxPartBytes = std::numeric_limits<std::int64_t>::max();
    return limits;
}

/// The diagnostic code of an error a writer refuses a model with, by case
/// name; none for other errors. The plan reports refusals instead of failing,
/// so a caller can show why the save cannot happen.
std::optional<std::string_view> refusalCode(const SlideError& error) {
    // Adding a kind here means it no longer fails planWrite: it blocks the save through canSave
    // instead. Kinds that reach the default are rethrown by planWrite.
    switch (error.kind()) {
        case SlideError::Kind::noCodec:
            return "noCodec";
        case SlideError::Kind::invalidModel:
            return "invalidModel";
        case SlideError::Kind::unsafeEdit:
            return "unsafeEdit";
        default:
            return std::nullopt;
    }
}

// The error severity is what makes canSave answer false for a plan that holds this diagnostic.
SlideDiagnostic refusalDiagnostic(std::string_view code, const SlideError& error) {
    return SlideDiagnostic{
        .code = DiagnosticCode(code),
        .feature = std::nullopt,
        .severity = DiagnosticSeverity::error,
        .stage = DiagnosticStage::write,
        .action = DiagnosticAction::unresolved,
        .location = DiagnosticLocation{},
        .count = 1,
        .message = CanonicalText(error.description()),
    };
}

// Opens the written package again and judges it by the root element of its main part. What counts
// is the markup that was really produced, not what the options asked for.
CapabilityProfile profileOf(const PackageArchive& written, const PackageLimits& limits) {
    const OPCPackage package(written, limits);
    const Bytes main = written.read(package.mainPart());
    const MarkupNode::Pointer root = MarkupNode::parse(main, package.mainPart(), limits);
    // Only the strict namespace is tested, so a root in some other namespace is reported as
    // transitional.
    return root->namespaceURI() == NS::strictP ? CapabilityProfile::ooxmlStrict : CapabilityProfile::ooxmlTransitional;
}

// Tells copy from patch for a part present in both archives, with the cheap comparison first.
SavePartAction::Kind compare(const PackageArchive& written, const PackageArchive::Entry& now,
                             const PackageArchive& source, const PackageArchive::Entry& before) {
    using Kind = SavePartAction::Kind;
    // These values come from the entry records, so a difference here settles the answer without
    // fetching the compressed bytes of either archive.
    if (now.method != before.method || now.expandedSize != before.expandedSize || now.crc != before.crc) {
        return Kind::patch;
    }
    // Fetching and comparing the bytes can be long for a large part, so a cancellation is honoured
    // just before it.
    Platform::checkCancellation();
    // Equal content recompressed differently is still a change to the file.
    return written.compressedBytes(now.path) == source.compressedBytes(before.path) ? Kind::copy : Kind::patch;
}

// Walks the union of part names from both archives, so removed parts are seen as well as new ones.
// With a source of a and b and a written package of b and c, the result is remove a, copy or patch
// b, create c. The set drops the duplicate b and fixes the order of the actions.
std::vector<SavePartAction> partActions(const PackageArchive& written, const PackageArchive* source) {
    std::set<CanonicalText> names;
    for (const auto& entry : written.entries()) names.insert(entry.first);
    if (source) {
        for (const auto& entry : source->entries()) names.insert(entry.first);
    }
    std::vector<SavePartAction> actions;
    for (const CanonicalText& name : names) {
        if (name.str().ends_with('/')) continue;  // directory entries are no parts
        Platform::checkCancellation();
        const auto now = written.entries().find(name);
        // Without a source this is a default iterator that must not be compared with anything;
        // inSource therefore tests source before it looks at the iterator.
        const auto before = source ? source->entries().find(name) : decltype(now){};
        const bool inSource = source && before != source->entries().end();
        // A name missing from the written package can only have come from the source, so the part
        // was dropped. It has no written size, hence 0.
        if (now == written.entries().end()) {
            actions.push_back({name, SavePartAction::Kind::remove, 0});
        } else if (!inSource) {
            actions.push_back({name, SavePartAction::Kind::create, now->second.expandedSize});
        } else {
            actions.push_back({name, compare(written, now->second, *source, before->second), now->second.expandedSize});
        }
    }
    return actions;
}

void checkStale(bool stale) {
    if (stale) throw SlideError::stalePlan();
}

// The separator is added only once there is text before it: messages a and b give "a; b", and an
// empty list gives an empty string.
std::string joinedMessages(const std::vector<SlideDiagnostic>& diagnostics) {
    std::string text;
    for (const SlideDiagnostic& diagnostic : diagnostics) {
        if (!text.empty()) text += "; ";
        text += diagnostic.message.str();
    }
    return text;
}

}  // namespace

// The type_identity argument carries only the type, so the table can be had without a
// SavePartAction. Encoding and decoding share it, which keeps their keys the same.
constexpr auto recordFields(std::type_identity<SavePartAction>) {
    return std::tuple{Field{"part", &SavePartAction::part}, Field{"kind", &SavePartAction::kind},
                      Field{"expandedBytes", &SavePartAction::expandedBytes}};
}

JSONValue encodeJSON(const SavePartAction& action) {
    return FieldCoding::encodeRecord(action);
}

template <>
SavePartAction decodeJSON<SavePartAction>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SavePartAction>(json);
}

// Needs both an encoded result and no error among the diagnostics. A codec that returns bytes can
// still block the save, because planWrite takes over the diagnostics of its result.
bool SavePlan::canSave() const {
    return result && std::none_of(diagnostics.begin(), diagnostics.end(), [](const SlideDiagnostic& diagnostic) {
               return diagnostic.severity == DiagnosticSeverity::error;
           });
}

// Removed parts count as changes here although they add no bytes below: one copy, one patch and
// one remove give 2.
std::int64_t SavePlan::changedPartCount() const {
    return std::count_if(actions.begin(), actions.end(),
                         [](const SavePartAction& action) { return action.kind != SavePartAction::Kind::copy; });
}

// Adds the full expanded size of created and patched parts, not the difference from the source. A
// create of 100, a patch of 50 and a copy of 900 give 150.
std::int64_t SavePlan::changedExpandedBytes() const {
    std::int64_t total = 0;
    for (const SavePartAction& action : actions) {
        if (action.kind == SavePartAction::Kind::create || action.kind == SavePartAction::Kind::patch) {
            // Plain signed addition would be undefined on overflow, so the sum goes through
            // saturatingAdd.
            total = saturatingAdd(total, action.expandedBytes);
        }
    }
    return total;
}

SavePlan CodecSet::planWrite(const Presentation& presentation, std::optional<PresentationFormat> format,
                             const WriteOptions& options) const {
    Platform::checkCancellation();
    SavePlan plan;
    // An explicit format wins, then the format the presentation was read from, then pptx.
    plan.format = format.value_or(presentation.sourceFormat().value_or(PresentationFormat::pptx));
    plan.options = options;
    plan.sourceFingerprint = presentation.sourceFingerprint();
    plan.modelFingerprint = presentation.modelFingerprint();
    plan.optionsFingerprint = Fingerprint::encode(options);

    // Only the codec's write is covered by this try. An error while the written package is
    // reopened further down leaves planWrite as an exception, even if its kind is one that
    // refusalCode knows.
    try {
        plan.result = implementation(plan.format).write(presentation, options);
    } catch (const SlideError& error) {
        const auto code = refusalCode(error);
        // The bare throw passes the original exception on unchanged.
        if (!code) throw;
        plan.diagnostics.push_back(refusalDiagnostic(*code, error));
    }
    if (plan.result) {
        // This replaces the list without losing a refusal, because result is assigned only when
        // write returns and a refusal is recorded only when it throws.
        plan.diagnostics = plan.result->diagnostics();
        // Only these formats are reopened and compared as packages here. For the others, and after
        // a refusal, profile and actions keep their initial values.
        if (plan.format == PresentationFormat::pptx || plan.format == PresentationFormat::pptm) {
            const PackageLimits limits = reopeningLimits();
            const PackageArchive written(plan.result->data, limits);
            plan.profile = profileOf(written, limits);
            // A presentation without storage has no source archive, so its parts are all listed as
            // create.
            plan.actions = partActions(written, presentation.storage ? &presentation.storage->archive() : nullptr);
        }
    }

    Platform::checkCancellation();
    // Uses find so that a missing registration leaves the identity as it was instead of failing,
    // and a plan that reports a refusal can still be returned.
    if (const auto found = codecs().find(plan.format); found != codecs().end()) {
        plan.codecIdentity = found->second.identity();
    }
    return plan;
}

// Checks that the plan still fits the registry, the presentation and the options before it looks
// at canSave. An outdated plan is therefore reported as stale even if it also holds a refusal.
WriteResult CodecSet::encoded(const Presentation& presentation, const SavePlan& plan,
                              const std::optional<WriteOptions>& options) const {
    Platform::checkCancellation();
    checkStale(codec(plan.format).identity() != plan.codecIdentity);
    checkStale(presentation.sourceFingerprint() != plan.sourceFingerprint);
    checkStale(presentation.modelFingerprint() != plan.modelFingerprint);
    // Omitted options mean those of the plan. Options passed in must encode to the same
    // fingerprint, because the bytes were already made with the planned ones.
    checkStale(Fingerprint::encode(options.value_or(plan.options)) != plan.optionsFingerprint);
    // The message joins all diagnostics of the plan, warnings included, not just the errors that
    // block it.
    if (!plan.canSave()) throw SlideError::unsafeEdit(joinedMessages(plan.diagnostics));
    Platform::checkCancellation();
    // Returns a copy, so one plan can be encoded or saved more than once. canSave has already
    // established that result is set.
    return *plan.result;
}

// The destination and the plan are both checked before the file is touched, so a stale or refused
// plan throws without writing.
WriteResult CodecSet::save(const Presentation& presentation, const std::filesystem::path& location,
                           const SavePlan& plan, const std::optional<WriteOptions>& options) const {
    Platform::checkCancellation();
    validateDestination(location, plan.format);
    WriteResult result = encoded(presentation, plan, options);
    // Last chance to cancel here; after this the write is started.
    Platform::checkCancellation();
    FileTarget(location).write(*result.data);
    return result;
}

std::future<SavePlan> CodecSet::planWriteAsync(const Presentation& presentation,
                                               std::optional<PresentationFormat> format,
                                               const WriteOptions& options) const {
    // The registry and the arguments are captured by copy, because the caller may have left its
    // scope before the pool runs the task.
    return Platform::runOnPool(
        [codecs = *this, presentation, format, options] { return codecs.planWrite(presentation, format, options); });
}

std::future<WriteResult> CodecSet::encodedAsync(const Presentation& presentation, const SavePlan& plan,
                                                const std::optional<WriteOptions>& options) const {
    return Platform::runOnPool(
        [codecs = *this, presentation, plan, options] { return codecs.encoded(presentation, plan, options); });
}

std::future<WriteResult> CodecSet::saveAsync(const Presentation& presentation, const std::filesystem::path& location,
                                             const SavePlan& plan, const std::optional<WriteOptions>& options) const {
    return Platform::runOnPool([codecs = *this, presentation, location, plan, options] {
        return codecs.save(presentation, location, plan, options);
    });
}

}  // namespace SlideCore
