#pragma once
// The two roads MarkupNode::parse builds a tree by, named so that tests and
// the fuzz target can hold one against the other. Both expect a document
// already cleared of DTD and entity declarations and limits of at least 1.
#include <cstdint>
#include <span>
#include <string_view>

#include "SlideCore/MarkupNode.hpp"

namespace SlideCore::MarkupParsing {

/// The tree read by the fast reader, for the documents whose namespaces it
/// judges exactly as expat does; null for any other document and for every
/// document either road refuses, so that expat gives the refusal in its own
/// words. Throws only Platform::CancellationError.
MarkupNode::Pointer quickly(std::span<const std::uint8_t> bytes, std::string_view part, const PackageLimits& limits);

/// The tree read by expat with namespace processing. Throws as MarkupNode::parse does.
MarkupNode::Pointer withExpat(std::span<const std::uint8_t> bytes, std::string_view part, const PackageLimits& limits);

/// Whether two trees hold the same names, written names, namespaces in scope,
/// attributes and content, all the way down.
bool sameTree(const MarkupNode& a, const MarkupNode& b);

}  // namespace SlideCore::MarkupParsing
