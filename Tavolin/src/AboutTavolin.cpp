/*
 * Supplies the About texts: the built-in version string, and one name-and-licence line per
 * credited library, the icons last, without a trailing newline.
 */
#include <Tavolin/AboutTavolin.hpp>

namespace Tavolin {

std::string AboutTavolin::version() {
    return TAVOLIN_VERSION;
}

std::string AboutTavolin::creditLines() {
    std::string lines;
    auto add = [&lines](const LibraryCredit& credit) {
        if (!lines.empty()) lines += '\n';
        lines.append(credit.name).append(": ").append(credit.licence);
    };
    for (const auto& library : libraries) add(library);
    add(icons);
    return lines;
}

}  // namespace Tavolin
