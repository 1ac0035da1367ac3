// The preview engine's XML tree: parse one part, walk it, and check that what it
// writes back parses to the same text, and that the fast reader's tree, when it
// builds one, is the one expat builds.
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/SlideError.hpp>

#include <cstdlib>
#include <string>

#include "FuzzInput.hpp"
#include "MarkupParsing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using SlideCore::MarkupNode;
    const SlideCore::PackageLimits limits;
    if (const MarkupNode::Pointer quick = SlideCore::MarkupParsing::quickly(Fuzz::bytes(data, size), "quick", limits)) {
        // Throws when expat refuses what the fast reader built: the fuzzer reports it.
        const MarkupNode::Pointer expat = SlideCore::MarkupParsing::withExpat(Fuzz::bytes(data, size), "quick", limits);
        if (!SlideCore::MarkupParsing::sameTree(*quick, *expat)) std::abort();
    }
    MarkupNode::Pointer root;
    try {
        root = MarkupNode::parse(Fuzz::bytes(data, size), "ppt/slides/slide1.xml", limits);
    } catch (const SlideCore::SlideError&) {
        return 0;
    }
    for (const auto& paragraph : root->descendants("p")) paragraph->text();
    root->child("cSld");
    root->rel("id");

    const std::string written = root->xml();
    const auto again =
        MarkupNode::parse(Fuzz::bytes(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()),
                          "ppt/slides/slide1.xml", limits);
    if (again->xml() != written) std::abort();
    return 0;
}
