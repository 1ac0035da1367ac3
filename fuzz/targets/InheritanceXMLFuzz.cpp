// The inheritance resolver's raw XML tree: parse one part under its depth and
// element limits, then walk it with every lookup the resolver uses.
#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/SlideError.hpp>

#include <cstdlib>
#include <functional>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orvessa::PresentationLayout::InheritanceXML;
    std::shared_ptr<const InheritanceXML> root;
    try {
        root = InheritanceXML::parse(Fuzz::bytes(data, size), "ppt/slides/slide1.xml");
    } catch (const SlideCore::SlideError&) {
        return 0;
    } catch (const Orvessa::PresentationModel::LayoutError&) {
        return 0;
    }
    int depth = 0;
    const std::function<void(const InheritanceXML&)> walk = [&](const InheritanceXML& node) {
        if (++depth > InheritanceXML::maxDepth) std::abort();
        node.shapeID();
        node.placeholder();
        node.transform();
        node.number("val");
        node.boolean("val");
        node.relationship("id");
        for (const InheritanceXML* shape : node.shapes()) shape->named("sp");
        for (const auto& child : node.children) walk(child);
        --depth;
    };
    walk(*root);
    return 0;
}
