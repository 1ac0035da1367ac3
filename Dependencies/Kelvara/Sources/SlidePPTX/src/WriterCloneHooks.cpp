// The lead replaces this file with the clone installation at merge.
#include <SlidePPTX/PPTXWriter.hpp>

namespace SlidePPTX {

void PPTXWriter::resolveCloneLinks() {}

void PPTXWriter::registerClonedMasters(SlideCore::MarkupNode&, SlideCore::MarkupNode&, bool) {}

}  // namespace SlidePPTX
