#pragma once
// What would travel with shared copies of the slides: speaker notes and comments.
#include <PPTXAdapter/SlideSharingFacts.hpp>

#include <vector>

namespace PPTXAdapter {

class PresentationDocument;

// The slides that carry speaker notes or comments, in slide order. Reads no slide XML; a slide
// whose relationship dangles or that has no relationships part is left out.
std::vector<SlideSharingFacts> sharingFacts(const PresentationDocument& document);

}  // namespace PPTXAdapter
