#pragma once
// Slide content the model carries for writing back rather than interprets:
// transitions, animation timing, media references, legacy comments and
// opaque native features.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/MediaReference.hpp>
#include <SlideCore/NativeFeatureDescriptor.hpp>
#include <SlideCore/SlideComment.hpp>
#include <SlideCore/SlideTiming.hpp>
#include <SlideCore/SlideTransition.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

std::optional<SlideCore::SlideTransition> readTransition(const ReaderCore& reader, const Node& transition,
                                                         std::string_view part, const std::string& slideID);
std::optional<SlideCore::SlideTiming> readTiming(const ReaderCore& reader, const Node& timing, std::string_view part,
                                                 const std::string& slideID);
/// None when there are none, never an empty list.
std::optional<std::vector<SlideCore::MediaReference>> readMedia(const ReaderCore& reader, const Node& in,
                                                                const Relationships& rels, std::string_view part);

/// The comments of a slide and the comment parts kept as native features.
struct CommentsAndFeatures {
    std::vector<SlideCore::SlideComment> comments;
    std::vector<SlideCore::NativeFeatureDescriptor> native;
};
CommentsAndFeatures readComments(const ReaderCore& reader, const Relationships& rels, std::string_view part,
                                 const std::string& slideID);
SlideCore::NativeFeatureDescriptor readNativeFeature(const ReaderCore& reader, const Node& element,
                                                     const Relationships& rels, std::string_view part);

}  // namespace SlidePPTX
