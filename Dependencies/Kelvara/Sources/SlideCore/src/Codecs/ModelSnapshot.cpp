// The snapshots a save plan fingerprints: the model a save writes, and the
// source it patches against. Their JSON forms exist only to be hashed.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/Presentation.hpp>

namespace SlideCore {
namespace {

using Platform::Field;

// Lets a snapshot refer to the presentation's parts instead of copying whole slides and themes. A
// snapshot is therefore valid only while its presentation lives and stays unchanged.
template <class T>
using Viewed = std::reference_wrapper<const T>;

// Views of a presentation whose JSON forms are what the fingerprints hash.
struct ModelSnapshot {
    Viewed<Size> size;
    Viewed<std::vector<Slide>> slides;
    Viewed<Metadata> metadata;
    Viewed<Theme> theme;
    std::optional<PresentationFormat> sourceFormat;
    Viewed<std::vector<ThemePart>> sourceThemes;
    std::optional<std::int64_t> firstSlideNumber;
    std::optional<Viewed<TextListStyle>> defaultTextStyle;

    explicit ModelSnapshot(const Presentation& presentation)
        : size(presentation.size),
          slides(presentation.slides),
          metadata(presentation.metadata),
          theme(presentation.theme),
          sourceFormat(presentation.sourceFormat()),
          sourceThemes(presentation.sourceThemes()),
          firstSlideNumber(presentation.firstSlideNumber) {
        // Without a default text style the optional stays empty, so an absent style is not
        // replaced by a made-up default in what is hashed.
        if (presentation.defaultTextStyle()) defaultTextStyle = std::cref(*presentation.defaultTextStyle());
    }
};

// Covers the original bytes and the slide clones, so a change in the clones alters the fingerprint
// even when the package is the same.
struct SourceSnapshot {
    CanonicalText original;  // the fingerprint of the original package's bytes
    Viewed<std::map<CanonicalText, SlideClone>> clones;

    // The package bytes are hashed first and only that hash enters the JSON, which keeps the JSON
    // small for a large package. A presentation without storage hashes an empty span, so it still
    // gets a definite value.
    explicit SourceSnapshot(const Presentation& presentation)
        : original(Fingerprint::hash(presentation.storage ? std::span<const std::uint8_t>(*presentation.storage->data())
                                                          : std::span<const std::uint8_t>())),
          clones(presentation.slideClones) {}
};

// This table decides what the model fingerprint covers: a change in a member not listed here goes
// unnoticed. Adding a field or renaming a key alters the hashed text, so fingerprints made before
// no longer match.
constexpr auto recordFields(std::type_identity<ModelSnapshot>) {
    return std::tuple{Field{"size", &ModelSnapshot::size},
                      Field{"slides", &ModelSnapshot::slides},
                      Field{"metadata", &ModelSnapshot::metadata},
                      Field{"theme", &ModelSnapshot::theme},
                      Field{"sourceFormat", &ModelSnapshot::sourceFormat},
                      Field{"sourceThemes", &ModelSnapshot::sourceThemes},
                      Field{"firstSlideNumber", &ModelSnapshot::firstSlideNumber},
                      Field{"defaultTextStyle", &ModelSnapshot::defaultTextStyle}};
}

// The same holds here: these two keys are part of the hashed text.
constexpr auto recordFields(std::type_identity<SourceSnapshot>) {
    return std::tuple{Field{"original", &SourceSnapshot::original}, Field{"clones", &SourceSnapshot::clones}};
}

JSONValue encodeJSON(const ModelSnapshot& snapshot) {
    return FieldCoding::encodeRecord(snapshot);
}

JSONValue encodeJSON(const SourceSnapshot& snapshot) {
    return FieldCoding::encodeRecord(snapshot);
}

}  // namespace

// The snapshot is a temporary that lasts until encode returns, so its references into this
// presentation stay valid while they are read.
std::string Presentation::modelFingerprint() const {
    return Fingerprint::encode(ModelSnapshot{*this});
}

// Reads the whole original package each time it is called, so the cost grows with the size of the
// package.
std::string Presentation::sourceFingerprint() const {
    return Fingerprint::encode(SourceSnapshot{*this});
}

}  // namespace SlideCore
