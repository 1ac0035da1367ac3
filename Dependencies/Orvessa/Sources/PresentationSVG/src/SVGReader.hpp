#pragma once
// The reader of one SVG parse: it follows the XML events, keeps the inherited
// state of every open element, and turns each drawable shape into a layout
// node. Errors are thrown as SVGImageError from the callbacks, which stops
// the XML parser.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationSVG/SVGImage.hpp>
#include <Platform/XML.hpp>

#include "SVGText.hpp"

namespace Orvessa::PresentationSVG {

class SVGReader final : public Platform::XMLHandler {
public:
    explicit SVGReader(const SVGParseOptions& options) : options_(options) {}

    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void processingInstruction(std::string_view target, std::string_view data) override;

    /// The picture once the document ended; throws when it has no size, open elements or no nodes.
    SVGImage image() &&;

private:
    /// What an open element passes on to its children.
    struct Context {
        PresentationModel::LayoutTransform transform{};
        std::map<std::string, std::string, std::less<>> style{};
        double opacity = 1;
        bool skip = false;
    };

    Context rootParent() const;
    PresentationModel::LayoutTransform sizeRoot(const Platform::XMLAttributes& attributes);
    PresentationModel::LayoutTransform viewTransform(const std::vector<double>& viewBox, double width, double height,
                                                     const std::string& aspect);
    void readElement(std::string_view localName, const Platform::XMLAttributes& attributes, Context context);
    void addShape(std::string_view localName, const Platform::XMLAttributes& attributes, const Context& context);

    SVGParseOptions options_;
    std::optional<PresentationModel::LayoutSize> size_{};
    std::vector<PresentationModel::LayoutNode> nodes_{};
    SVGNotices notices_{};
    std::vector<Context> stack_{};
    std::int64_t elements_ = 0;
    std::int64_t commands_ = 0;
    double dashPieces_ = 0;
    /// What percentages refer to; the root sets it.
    PresentationModel::LayoutSize viewport_{300, 150};
};

}  // namespace Orvessa::PresentationSVG
