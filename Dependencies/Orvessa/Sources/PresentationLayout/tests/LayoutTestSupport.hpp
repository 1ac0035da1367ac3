#pragma once
// Presentations built in code for the layout builder's tests, and helpers to
// read what a layout made of them: nodes by identifier, notices by code and
// the error a layout threw.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutEngine.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/ZIPWriter.hpp>

namespace Orvessa::PresentationLayout::Testing {

namespace PM = PresentationModel;
using SlideCore::Element;
using SlideCore::Presentation;
using SlideCore::Slide;

inline LayoutOptions options(std::int64_t maxNodes = 10000, std::int64_t maxAssetBytes = 1 << 20) {
    return LayoutOptions{maxAssetBytes, maxNodes, 1 << 20, 0, "ja_JP", "Asia/Tokyo"};
}

inline Element shape(std::string id, SlideCore::Rect frame = {0, 0, 100, 50}) {
    Element element;
    element.id = std::move(id);
    element.name = element.id.str() + " name";
    element.kind = Element::Kind::shape;
    element.frame = frame;
    element.geometry = SlideCore::ShapeGeometry("rect");
    element.fill = SlideCore::Fill::solid(SlideCore::Color::rgb("336699"));
    return element;
}

inline Element textBox(std::string id, std::string_view text, SlideCore::TextStyle style = {}) {
    Element element = shape(std::move(id));
    element.isTextBox = true;
    element.fill.reset();
    if (!style.font.size) style.font.size = 12;
    if (!style.font.family) style.font.family = "Aptos";
    element.text = SlideCore::TextBody::fromPlainText(text, style);
    return element;
}

inline Slide slide(std::string id, std::vector<Element> elements = {}) {
    Slide slide;
    slide.id = std::move(id);
    slide.name = "Slide " + slide.id.str();
    slide.background = SlideCore::Fill::solid(SlideCore::Color::rgb("FFFFFF"));
    slide.elements = std::move(elements);
    return slide;
}

inline Presentation deck(std::vector<Slide> slides) {
    return Presentation(SlideCore::Size::widescreen, std::move(slides), SlideCore::Metadata{});
}

/// The deck with what an ODP reader attaches: the warnings, the package
/// inventory and a preserved package holding `files`. (ODP so that the
/// inheritance resolver has no PPTX structure to look for.)
inline void attachPackage(Presentation& presentation, std::vector<SlideCore::SlideWarning> warnings = {},
                          std::vector<SlideCore::PackagePart> parts = {},
                          const SlideCore::ZIPWriter::Parts& files = {{"content.xml", {'<', 'a', '/', '>'}}}) {
    auto data = std::make_shared<const SlideCore::Bytes>(SlideCore::ZIPWriter::write(files, false));
    SlideCore::PackageArchive archive(data);
    SlideCore::Preservation preservation(data, std::move(archive), "content.xml", SlideCore::PackageLimits{},
                                         presentation.size, presentation.slides, presentation.metadata,
                                         presentation.theme, {}, {}, false, std::nullopt);
    presentation.preserve(std::move(preservation), SlideCore::PresentationFormat::odp, std::move(warnings),
                          std::move(parts), {});
}

inline PM::LayoutDocument layout(const Presentation& presentation, const LayoutOptions& layoutOptions = options()) {
    return LayoutEngine::build(presentation, "fallback", layoutOptions);
}

/// The one slide of a deck holding `elements`.
inline PM::LayoutSlide layoutSlide(std::vector<Element> elements, const LayoutOptions& layoutOptions = options()) {
    return layout(deck({slide("S1", std::move(elements))}), layoutOptions).slides.at(0);
}

inline const PM::LayoutNode* findNode(const PM::LayoutSlide& slide, std::string_view id) {
    for (const auto& node : slide.nodes) {
        if (node.id == id) return &node;
    }
    return nullptr;
}

inline const PM::LayoutNode& node(const PM::LayoutSlide& slide, std::string_view id) {
    const PM::LayoutNode* found = findNode(slide, id);
    if (!found) throw std::runtime_error("no node " + std::string(id));
    return *found;
}

/// The messages of the slide's notices with this code, in order.
inline std::vector<std::string> messages(const PM::LayoutSlide& slide, std::string_view code) {
    std::vector<std::string> result;
    for (const auto& notice : slide.notices) {
        if (notice.code == code) result.push_back(notice.message);
    }
    return result;
}

/// The layout error `action` threw, or none when it threw nothing.
inline std::optional<PM::LayoutError> layoutError(const std::function<void()>& action) {
    try {
        action();
    } catch (const PM::LayoutError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace Orvessa::PresentationLayout::Testing
