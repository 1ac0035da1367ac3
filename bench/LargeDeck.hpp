#pragma once
// The large deck of the inventory benchmarks: 500 slides of 20 text shapes each.
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <string>

namespace BenchDecks {

using namespace PresentationTestSupport;

inline constexpr int slideCount = 500;
inline constexpr int shapesPerSlide = 20;

// Every shape carries the properties the collector reads: languages, a theme and a named face,
// a direct colour, and text for the preview.
inline PresentationBuilder largeDeck() {
    PresentationBuilder deck;
    for (int s = 0; s < slideCount; ++s) {
        SlideSpec slide{.layout = 2};
        for (int i = 0; i < shapesPerSlide; ++i) {
            const std::string text = "Slide " + std::to_string(s + 1) + ", shape " + std::to_string(i + 1) +
                                     ": quarterly figures and what they mean for the plan";
            ShapeSpec shape =
                i == 0 ? ShapeSpec::placeholder("title", {RunSpec{.text = text, .latin = "+mj-lt", .lang = "en-US"}})
                       : ShapeSpec::textBox(
                             {RunSpec{.text = text, .latin = "+mn-lt", .lang = "en-US"},
                              RunSpec{.text = " (draft)", .latin = "Arial", .lang = "de-DE", .color = "C00000"}});
            shape.name = "Shape " + std::to_string(i + 1);
            shape.paragraphs.back().endLang = "en-US";
            slide.shapes.push_back(std::move(shape));
        }
        deck.slides.push_back(std::move(slide));
    }
    return deck;
}

}  // namespace BenchDecks
