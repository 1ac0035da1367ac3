#pragma once
// Removing a slide master, and merging one master into another by moving the
// source master's slides onto layouts of the target master.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/MasterOutline.hpp>

namespace PresentationModel {

struct MasterMerge {
    /// The master that goes away.
    std::int64_t sourceMasterIndex = 0;
    /// The master that receives the source master's slides.
    std::int64_t targetMasterIndex = 0;
    /// Explicit destinations, keyed by slide number: slide → layout index of
    /// the target master. Other slides go to their automatic destination.
    std::map<std::int64_t, std::int64_t> slideMapping;

    bool operator==(const MasterMerge&) const = default;
};

struct SlideLayoutMove {
    std::int64_t slideNumber = 0;
    std::int64_t fromLayoutIndex = 0;
    std::int64_t toLayoutIndex = 0;
    CanonicalText fromLayoutName;
    CanonicalText toLayoutName;
    LayoutMatch match{};

    /// The name a move shows for a layout: its name, else its type; when that
    /// text is empty or both are absent, "Layout " and the layout index.
    static std::string layoutName(const LayoutOutline& layout);

    bool operator==(const SlideLayoutMove&) const = default;
};

struct MasterRemovalEffect {
    std::int64_t masterIndex = 0;
    CanonicalText displayName;
    /// Package paths of every part the removal deletes, ascending.
    std::vector<CanonicalText> removedParts;
    /// The master's theme part when it stays because something kept refers to it.
    std::optional<CanonicalText> keptThemePath;
    bool wasPreserved = false;

    bool operator==(const MasterRemovalEffect&) const = default;
};

struct MasterMergeEffect {
    std::int64_t sourceMasterIndex = 0;
    std::int64_t targetMasterIndex = 0;
    CanonicalText sourceDisplayName;
    CanonicalText targetDisplayName;
    /// One move per slide of the source master, by slide number.
    std::vector<SlideLayoutMove> moves;
    /// The removal of the source master that completes the merge.
    MasterRemovalEffect removal;

    /// The slides that found no matching layout, in the order of `moves`.
    std::vector<std::int64_t> fallbackSlideNumbers() const;

    bool operator==(const MasterMergeEffect&) const = default;
};

constexpr auto recordFields(std::type_identity<MasterMerge>) {
    return std::tuple{Field{"sourceMasterIndex", &MasterMerge::sourceMasterIndex},
                      Field{"targetMasterIndex", &MasterMerge::targetMasterIndex},
                      Field{"slideMapping", &MasterMerge::slideMapping}};
}

constexpr auto recordFields(std::type_identity<SlideLayoutMove>) {
    return std::tuple{Field{"slideNumber", &SlideLayoutMove::slideNumber},
                      Field{"fromLayoutIndex", &SlideLayoutMove::fromLayoutIndex},
                      Field{"toLayoutIndex", &SlideLayoutMove::toLayoutIndex},
                      Field{"fromLayoutName", &SlideLayoutMove::fromLayoutName},
                      Field{"toLayoutName", &SlideLayoutMove::toLayoutName},
                      Field{"match", &SlideLayoutMove::match}};
}

constexpr auto recordFields(std::type_identity<MasterRemovalEffect>) {
    return std::tuple{Field{"masterIndex", &MasterRemovalEffect::masterIndex},
                      Field{"displayName", &MasterRemovalEffect::displayName},
                      Field{"removedParts", &MasterRemovalEffect::removedParts},
                      Field{"keptThemePath", &MasterRemovalEffect::keptThemePath},
                      Field{"wasPreserved", &MasterRemovalEffect::wasPreserved}};
}

constexpr auto recordFields(std::type_identity<MasterMergeEffect>) {
    return std::tuple{Field{"sourceMasterIndex", &MasterMergeEffect::sourceMasterIndex},
                      Field{"targetMasterIndex", &MasterMergeEffect::targetMasterIndex},
                      Field{"sourceDisplayName", &MasterMergeEffect::sourceDisplayName},
                      Field{"targetDisplayName", &MasterMergeEffect::targetDisplayName},
                      Field{"moves", &MasterMergeEffect::moves},
                      Field{"removal", &MasterMergeEffect::removal}};
}

}  // namespace PresentationModel
