// The preview program: TavolinPreview <presentation> <slide index> <output PNG>.
// Exit status 0 once the PNG and its report are written; 1 on any failure,
// whose description goes to standard error.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutEngine.hpp>

#include "TavolinPreview/Preview.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool checksLeaksAtExit = true;
#elif defined(__has_feature)
constexpr bool checksLeaksAtExit = __has_feature(address_sanitizer) || __has_feature(leak_sanitizer);
#else
constexpr bool checksLeaksAtExit = false;
#endif

// Once the PNG and its report are written nothing is left to do: the process ends there
// instead of taking apart what it built (the font catalogue, the shapes' definitions),
// which took milliseconds of every preview. Sanitizer builds end as usual, so that their
// leak check runs.
[[noreturn]] void endSucceeded() {
    if constexpr (checksLeaksAtExit) std::exit(0);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv, argv + argc);
        TavolinPreview::Preview::run(
            arguments, TavolinPreview::Preview::SlideStarter(&Orvessa::PresentationLayout::LayoutEngine::startSlide));
        endSucceeded();
    } catch (const std::exception& error) {
        std::cerr << "TavolinPreview: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "TavolinPreview: failed\n";
    }
    return 1;
}
