#pragma once
// Fingerprints, identifiers and timestamps.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Platform {

/// Streamed SHA-256 (OpenSSL EVP).
class SHA256 {
public:
    SHA256();
    ~SHA256();
    SHA256(const SHA256&) = delete;
    SHA256& operator=(const SHA256&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    std::array<std::uint8_t, 32> finish();

    static std::array<std::uint8_t, 32> digest(std::span<const std::uint8_t> bytes);
    /// Reads the file in chunks; failures throw std::system_error.
    static std::array<std::uint8_t, 32> digestOfFile(const std::filesystem::path& path);
    static std::string hex(std::span<const std::uint8_t> digest);  // lower case

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

/// A random (version 4) UUID in canonical upper-case text.
std::string makeUUID();

/// "2026-12-16T03:12:43Z": ISO 8601 in UTC to the second.
std::string iso8601UTC(std::chrono::system_clock::time_point time);

}  // namespace Platform
