#pragma once
// An immutable byte buffer shared between copies: a picture or a source file
// is held once however often the scene is copied. Equality compares contents.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Orvessa::PresentationModel {

class SharedBytes {
public:
    SharedBytes() = default;
    explicit SharedBytes(std::vector<std::uint8_t> bytes)
        : storage_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    explicit SharedBytes(std::shared_ptr<const std::vector<std::uint8_t>> storage) : storage_(std::move(storage)) {}

    std::span<const std::uint8_t> bytes() const {
        return storage_ ? std::span<const std::uint8_t>(*storage_) : std::span<const std::uint8_t>();
    }
    std::size_t size() const { return storage_ ? storage_->size() : 0; }
    bool empty() const { return size() == 0; }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
        return std::ranges::equal(a.bytes(), b.bytes());
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> storage_;
};

}  // namespace Orvessa::PresentationModel
