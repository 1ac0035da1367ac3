/*
 * Reads source text as a double under Platform's C library number grammar.
 */
#include <SlideCore/SourceNumber.hpp>

#include <Platform/Numbers.hpp>

namespace SlideCore {

std::optional<double> sourceNumber(std::string_view text) {
    return Platform::parseDouble(text, Platform::NumberGrammar::cLibrary);
}

}  // namespace SlideCore
