#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace OOXMLCore {

// Tells an OLE compound file (an encrypted package or a legacy binary document) from
// anything else before the bytes are read as a ZIP package.
struct OpaqueContainerProbe {
    enum class Finding {
        encryptedOOXML,
        legacyCompoundFile,
    };

    OpaqueContainerProbe() = delete;

    // No value when the bytes do not start with the compound-file signature.
    static std::optional<Finding> probe(std::span<const std::uint8_t> data) noexcept;
};

}  // namespace OOXMLCore
