#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace OOXMLCore {

// Where a writer puts its output, piece by piece, so that a large package can go straight to a
// file instead of being built in memory first.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // Appends `length` bytes of the package being rewritten, from `offset`, taken from where the
    // package is stored rather than from memory; returns how many it appended (none by default),
    // and the writer writes the rest.
    virtual std::int64_t copyStored(std::int64_t /*offset*/, std::int64_t /*length*/) { return 0; }
};

// Collects the output in memory.
class VectorByteSink final : public ByteSink {
public:
    explicit VectorByteSink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void write(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

}  // namespace OOXMLCore
