#include <OOXMLCore/OpaqueContainerProbe.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using OOXMLCore::OpaqueContainerProbe;
using Finding = OpaqueContainerProbe::Finding;
using Bytes = std::vector<std::uint8_t>;

namespace {

const Bytes signature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

Bytes utf16Name() {
    Bytes out;
    for (char c : std::string("EncryptedPackage")) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

// A compound file of `size` bytes with `name` written at `offset`.
Bytes compoundFile(std::size_t size, std::size_t offset = 0, const Bytes& name = {}) {
    Bytes out(size, 0);
    std::copy(signature.begin(), signature.end(), out.begin());
    std::copy(name.begin(), name.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    return out;
}

}  // namespace

TEST(OpaqueContainerProbe, Findings) {
    const std::string ascii = "EncryptedPackage";
    struct Case {
        const char* what;
        Bytes data;
        std::optional<Finding> expected;
    };
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"seven signature bytes", Bytes(signature.begin(), signature.begin() + 7), std::nullopt},
        {"exactly the signature", signature, Finding::legacyCompoundFile},
        {"a ZIP package", {0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00}, std::nullopt},
        {"one signature byte wrong", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE0}, std::nullopt},
        {"name at an odd offset", compoundFile(4096, 1025, utf16Name()), Finding::encryptedOOXML},
        {"name ending at the window's end", compoundFile(0x100000 + 64, 0x100000 - 32, utf16Name()),
         Finding::encryptedOOXML},
        {"name crossing the window's end", compoundFile(0x100000 + 64, 0x100000 - 20, utf16Name()),
         Finding::legacyCompoundFile},
        {"name in ASCII only", compoundFile(4096, 100, Bytes(ascii.begin(), ascii.end())), Finding::legacyCompoundFile},
    };
    for (const auto& c : cases) EXPECT_EQ(OpaqueContainerProbe::probe(c.data), c.expected) << c.what;
}
