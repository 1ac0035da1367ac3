#pragma once
// What saving a presentation would do, decided before anything is written:
// per package part whether it is copied, created, patched or removed, the
// writer's diagnostics, the conformance profile of the result, the planned
// bytes themselves and fingerprints of the source, the model and the options
// the plan was made from. CodecSet::planWrite makes a plan; encoded and save
// commit it, refusing a plan that no longer matches (stalePlan). Plans are
// plain values, never updated: make a new one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/CodecCapabilities.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/WriteResult.hpp>

namespace SlideCore {

/// What the save does to one part.
struct SavePartAction {
    enum class Kind {
        copy,    // in both packages with equal method, size, CRC-32 and stored bytes
        create,  // only in the planned output
        patch,   // in both, but different
        remove,  // only in the source
    };

    CanonicalText part{};
    Kind kind = Kind::copy;
    std::int64_t expandedBytes = 0;  // in the planned output; 0 for a removed part

    friend bool operator==(const SavePartAction&, const SavePartAction&) = default;
};

constexpr std::array<std::pair<SavePartAction::Kind, std::string_view>, 4> enumerationCases(SavePartAction::Kind) {
    using Kind = SavePartAction::Kind;
    return {{
        {Kind::copy, "copy"},
        {Kind::create, "create"},
        {Kind::patch, "patch"},
        {Kind::remove, "remove"},
    }};
}

JSONValue encodeJSON(const SavePartAction& action);
/// All three keys are required.
template <>
SavePartAction decodeJSON<SavePartAction>(const JSONValue& json);

struct SavePlan {
    PresentationFormat format = PresentationFormat::pptx;
    /// Strict or transitional, for a PPTX or PPTM plan with a result.
    std::optional<CapabilityProfile> profile{};
    WriteOptions options{false, true};
    std::vector<SavePartAction> actions{};  // one per part, in ascending path order
    std::vector<SlideDiagnostic> diagnostics{};
    std::string sourceFingerprint{};
    std::string modelFingerprint{};
    std::string optionsFingerprint{};
    /// Absent when no write could be planned (no codec, or the writer refused).
    std::optional<WriteResult> result{};
    /// The identity of the codec registered for `format` when planning.
    std::optional<std::string> codecIdentity{};

    /// A result and no error diagnostic.
    bool canSave() const;
    /// Actions other than copy.
    std::int64_t changedPartCount() const;
    /// Expanded bytes of created and patched parts; removes count nothing.
    std::int64_t changedExpandedBytes() const;
};

}  // namespace SlideCore
