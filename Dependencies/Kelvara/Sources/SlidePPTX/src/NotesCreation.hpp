#pragma once
// New notes slides, the notes master they refer to when the package has none,
// and the placeholders notes slides are found by.
#include <string>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/TextBody.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// A new notes slide for the slide at `slidePath`; returns its name. Throws
/// SlideError::unsafeEdit when the notes master has no single body placeholder.
std::string newNotes(WriterCore& writer, const SlideCore::TextBody& notes, const std::string& slidePath);
/// The p:ph of a p:sp, null for a shape that is no placeholder.
SlideCore::MarkupNode::Pointer placeholderOf(const SlideCore::MarkupNode& shape);
/// The notes master new notes slides refer to: the package's own, else one
/// made on first need.
std::string ensureNotesMaster(WriterCore& writer);

}  // namespace SlidePPTX
