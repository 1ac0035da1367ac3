#include <OOXMLCore/OpaqueContainerProbe.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace OOXMLCore {

namespace {

constexpr std::array<std::uint8_t, 8> compoundSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Only the first mebibyte is searched, whatever the file size.
constexpr std::size_t searchWindow = 0x100000;

// "EncryptedPackage" as UTF-16LE, the way the compound file's directory names the stream.
constexpr std::array<std::uint8_t, 32> encryptedStreamName() {
    constexpr std::string_view name = "EncryptedPackage";
    std::array<std::uint8_t, 32> pattern{};
    for (std::size_t i = 0; i < name.size(); ++i) {
        pattern[2 * i] = static_cast<std::uint8_t>(name[i]);
        pattern[2 * i + 1] = 0;
    }
    return pattern;
}

}  // namespace

std::optional<OpaqueContainerProbe::Finding> OpaqueContainerProbe::probe(std::span<const std::uint8_t> data) noexcept {
    if (data.size() < compoundSignature.size()) return std::nullopt;
    if (!std::equal(compoundSignature.begin(), compoundSignature.end(), data.begin())) return std::nullopt;

    static constexpr auto pattern = encryptedStreamName();
    const auto window = data.first(std::min(data.size(), searchWindow));
    const auto match = std::search(window.begin(), window.end(), pattern.begin(), pattern.end());
    return match != window.end() ? Finding::encryptedOOXML : Finding::legacyCompoundFile;
}

}  // namespace OOXMLCore
