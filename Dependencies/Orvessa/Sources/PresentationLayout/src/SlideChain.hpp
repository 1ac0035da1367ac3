#pragma once
// The parts one slide inherits from, found in this order: the slide, its
// layout and the layout's master, each as its raw tree and (for layout and
// master) its typed read. The trees and reads belong to the resolver's
// caches; a chain only points into them.
#include <optional>
#include <string>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <SlideCore/SlideLayoutPart.hpp>
#include <SlideCore/SlideMasterPart.hpp>

namespace Orvessa::PresentationLayout {

struct SlideChain {
    std::string slidePath;
    const InheritanceXML* slideTree = nullptr;
    std::optional<std::string> layoutPath{};
    const SlideCore::SlideLayoutReadResult* layoutRead = nullptr;
    const InheritanceXML* layoutTree = nullptr;
    std::optional<std::string> masterPath{};
    const SlideCore::SlideMasterReadResult* masterRead = nullptr;
    /// Parsed with the master's theme.
    const InheritanceXML* masterTree = nullptr;
};

}  // namespace Orvessa::PresentationLayout
