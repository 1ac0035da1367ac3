// The snapshots a save plan fingerprints: the model a save writes, and the
// source it patches against. Their JSON forms exist only to be hashed.
#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/Presentation.hpp>

namespace SlideCore {
namespace {

// Views of a presentation whose JSON forms are what the fingerprints hash.
struct ModelSnapshot {
    const Presentation& presentation;
};
struct SourceSnapshot {
    const Presentation& presentation;
};

JSONValue encodeJSON(const ModelSnapshot& view) {
    const Presentation& presentation = view.presentation;
    JSONValue slides = JSONValue::array();
    for (const Slide& slide : presentation.slides) slides.push_back(encodeJSON(slide));
    JSONValue themes = JSONValue::array();
    for (const ThemePart& theme : presentation.sourceThemes()) themes.push_back(encodeJSON(theme));

    JSONValue snapshot = JSONValue::object();
    snapshot["size"] = encodeJSON(presentation.size);
    snapshot["slides"] = std::move(slides);
    snapshot["metadata"] = encodeJSON(presentation.metadata);
    snapshot["theme"] = encodeJSON(presentation.theme);
    encodeOptionalMember(snapshot, "sourceFormat", presentation.sourceFormat());
    snapshot["sourceThemes"] = std::move(themes);
    encodeOptionalMember(snapshot, "firstSlideNumber", presentation.firstSlideNumber);
    encodeOptionalMember(snapshot, "defaultTextStyle", presentation.defaultTextStyle());
    return snapshot;
}

JSONValue encodeJSON(const SourceSnapshot& view) {
    const Presentation& presentation = view.presentation;
    const std::span<const std::uint8_t> original = presentation.storage
                                                       ? std::span<const std::uint8_t>(*presentation.storage->data())
                                                       : std::span<const std::uint8_t>();
    JSONValue clones = JSONValue::object();
    for (const auto& [id, clone] : presentation.slideClones) clones[id.str()] = encodeJSON(clone);

    JSONValue snapshot = JSONValue::object();
    snapshot["original"] = Fingerprint::hash(original);
    snapshot["clones"] = std::move(clones);
    return snapshot;
}

}  // namespace

std::string Presentation::modelFingerprint() const {
    return Fingerprint::encode(ModelSnapshot{*this});
}

std::string Presentation::sourceFingerprint() const {
    return Fingerprint::encode(SourceSnapshot{*this});
}

}  // namespace SlideCore
