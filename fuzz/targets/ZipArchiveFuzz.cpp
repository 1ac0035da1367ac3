// The package ZIP reader: open, read every entry, rewrite with one entry replaced.
#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLCore/ZipWriter.hpp>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "FuzzInput.hpp"

using OOXMLCore::OOXMLError;
using OOXMLCore::ZipArchive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<ZipArchive> archive;
    try {
        archive.emplace(ZipArchive::Bytes(data, data + size));
    } catch (const OOXMLError&) {
        return 0;
    }
    std::string readable;
    for (const std::string& name : archive->entryOrder()) {
        try {
            archive->read(name);
            if (readable.empty()) readable = name;
        } catch (const OOXMLError&) {
        }
    }
    if (archive->entryOrder().empty()) return 0;

    // A repair replaces entries it could read; a package the writer accepts must open again.
    const std::string& replaced = readable.empty() ? archive->entryOrder().front() : readable;
    const ZipArchive::Bytes replacement{'<', 'a', '/', '>'};
    ZipArchive::Bytes written;
    try {
        written = OOXMLCore::ZipWriter::write(*archive, {{replaced, replacement}}, {});
    } catch (const OOXMLError&) {
        return 0;
    }
    const ZipArchive rewritten(std::move(written));
    if (rewritten.read(replaced) != replacement) std::abort();
    return 0;
}
