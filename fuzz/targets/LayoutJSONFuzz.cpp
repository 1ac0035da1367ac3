// The layout model's JSON form: a laid-out document read from text must write and read back the same.
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <cstdlib>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Orvessa::PresentationModel;
    LayoutDocument document;
    try {
        document = decodeJSON<LayoutDocument>(parseJSON(Fuzz::text(data, size)));
    } catch (const JSONDecodingError&) {
        return 0;
    }
    std::string written;
    try {
        written = writeJSON(encodeJSON(document));
    } catch (const JSONEncodingError&) {
        return 0;
    }
    if (decodeJSON<LayoutDocument>(parseJSON(written)) != document) std::abort();
    return 0;
}
