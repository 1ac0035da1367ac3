#pragma once
// Run, paragraph, spacing and list-style properties. None of these readers
// fails: what they do not interpret is reported and stays in the source part.
#include <optional>
#include <string_view>

#include <SlideCore/ParagraphStyle.hpp>
#include <SlideCore/TextListStyle.hpp>
#include <SlideCore/TextStyle.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

SlideCore::TextStyle readTextStyle(const ReaderCore& reader, const Node& properties, std::string_view part);
SlideCore::ParagraphStyle readParagraphStyle(const ReaderCore& reader, const Node& properties, std::string_view part);
std::optional<SlideCore::TextSpacing> readSpacing(const ReaderCore& reader, const Node& spacing, std::string_view part);
std::optional<SlideCore::TextListStyle> readListStyle(const ReaderCore& reader, const Node& listStyle,
                                                      std::string_view part);
/// The paragraph properties of a list level or a field with their a:defRPr.
SlideCore::TextStyleLevel readStyleLevel(const ReaderCore& reader, const Node& properties, std::string_view part);

}  // namespace SlidePPTX
