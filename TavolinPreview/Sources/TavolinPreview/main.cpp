// The preview program: TavolinPreview <presentation> <slide index> <output PNG>.
// Exit status 0 once the PNG and its report are written; 1 on any failure,
// whose description goes to standard error.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutEngine.hpp>

#include "TavolinPreview/Preview.hpp"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv, argv + argc);
        TavolinPreview::Preview::run(
            arguments, TavolinPreview::Preview::SlideStarter(&Orvessa::PresentationLayout::LayoutEngine::startSlide));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "TavolinPreview: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "TavolinPreview: failed\n";
    }
    return 1;
}
