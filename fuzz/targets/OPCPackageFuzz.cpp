// The preview engine's package view and format detection: content types, the package
// relationships, the main part, and the relationships of every part.
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using SlideCore::OPCPackage;
    try {
        const OPCPackage package(Fuzz::bytes(data, size));
        package.format();
        for (const auto& part : package.parts()) {
            package.type(part.path.str());
            try {
                for (const auto& [id, relationship] : package.relationships(part.path.str()))
                    if (relationship.path) OPCPackage::uri(*relationship.path);
            } catch (const SlideCore::SlideError&) {
            }
        }
    } catch (const SlideCore::SlideError&) {
    }
    return 0;
}
