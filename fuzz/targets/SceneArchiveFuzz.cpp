// The scene archive the layout builder hands to the renderer: decoded under limits
// well inside the fuzzer's memory, then written and read back.
#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationModel/PresentationArchive.hpp>
#include <Orvessa/PresentationModel/PresentationArchiveError.hpp>

#include <cstdlib>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Orvessa::PresentationModel;
    constexpr PresentationArchiveLimits limits{1 << 22, 1 << 20, 1 << 20, 10'000, 100};
    PresentationArchive archive;
    try {
        archive = PresentationArchive::decode(Fuzz::bytes(data, size), limits);
    } catch (const JSONDecodingError&) {
        return 0;
    } catch (const PresentationArchiveError&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    try {
        written = archive.encoded(limits);
    } catch (const JSONEncodingError&) {
        return 0;
    } catch (const PresentationArchiveError&) {
        return 0;  // the text may grow past maxEncodedBytes once bytes are Base64
    }
    if (PresentationArchive::decode(written, limits) != archive) std::abort();
    return 0;
}
