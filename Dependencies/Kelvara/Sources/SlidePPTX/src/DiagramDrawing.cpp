#include "DiagramDrawing.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>

#include "ExtensionNamespaces.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

const std::set<std::string_view> shapeTreeNames = {
    "spTree",  "sp",         "grpSp",      "cxnSp", "nvSpPr", "nvGrpSpPr", "nvCxnSpPr", "cNvPr",
    "cNvSpPr", "cNvGrpSpPr", "cNvCxnSpPr", "nvPr",  "spPr",   "grpSpPr",   "txBody",    "style",
};

// Copies share one prefix map per source map, as parsed trees do.
class Normalizer {
public:
    MarkupNode::Pointer copy(const MarkupNode& node) {
        Platform::checkCancellation();
        const bool moved = node.namespaceURI() == ExtensionNS::dsp && shapeTreeNames.contains(node.name());
        auto result = std::make_shared<MarkupNode>(node.name(), moved ? std::string(NS::p) : node.namespaceURI(),
                                                   moved ? "p:" + node.name() : node.qualifiedName, node.attributes,
                                                   node.attributeNames, scope(node.namespaces(), moved));
        result->content.reserve(node.content.size());
        for (const MarkupNode::Content& item : node.content) {
            if (const auto* child = std::get_if<MarkupNode::Pointer>(&item)) {
                if (*child) result->content.emplace_back(copy(**child));
            } else {
                result->content.push_back(item);
            }
        }
        return result;
    }

private:
    MarkupNode::Scope scope(const MarkupNode::TextMap& source, bool bindP) {
        MarkupNode::Scope& cached = scopes_[{&source, bindP}];
        if (!cached) {
            auto made = std::make_shared<MarkupNode::TextMap>(source);
            if (bindP) (*made)["p"] = std::string(NS::p);
            cached = std::move(made);
        }
        return cached;
    }

    std::map<std::pair<const MarkupNode::TextMap*, bool>, MarkupNode::Scope> scopes_;
};

}  // namespace

MarkupNode::Pointer normalizedDiagramDrawing(const MarkupNode& node) {
    Normalizer normalizer;
    return normalizer.copy(node);
}

}  // namespace SlidePPTX
