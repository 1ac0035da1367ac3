// The preview engine's ZIP reader: open under the default limits, read every entry.
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/SlideError.hpp>

#include <cstdlib>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using SlideCore::PackageArchive;
    try {
        const PackageArchive archive(Fuzz::bytes(data, size));
        for (const auto& [path, entry] : archive.entries()) {
            if (entry.payloadStart < 0 || entry.payloadStart > entry.payloadEnd ||
                entry.payloadEnd > static_cast<std::int64_t>(size))
                std::abort();
            try {
                archive.compressedBytes(entry.path);
                if (static_cast<std::int64_t>(archive.read(entry.path).size()) != entry.expandedSize) std::abort();
            } catch (const SlideCore::SlideError&) {
            }
        }
    } catch (const SlideCore::SlideError&) {
    }
    return 0;
}
