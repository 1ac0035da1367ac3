#pragma once
// An optional value held out of line: a value type can hold a value that in
// turn holds it (an element's diagram holds elements) without either being
// infinitely large. Copies are deep and independent; equality is that of an
// optional (both absent, or both present and equal).
#include <memory>
#include <optional>
#include <utility>

namespace SlideCore {

template <class T>
class OptionalBox {
public:
    OptionalBox() = default;
    OptionalBox(std::nullopt_t) {}
    OptionalBox(T value) : value_(std::make_unique<T>(std::move(value))) {}
    OptionalBox(std::optional<T> value) {
        if (value) value_ = std::make_unique<T>(std::move(*value));
    }
    OptionalBox(const OptionalBox& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    OptionalBox(OptionalBox&&) noexcept = default;
    ~OptionalBox() = default;

    OptionalBox& operator=(const OptionalBox& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    OptionalBox& operator=(OptionalBox&&) noexcept = default;

    bool has_value() const noexcept { return value_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }

    /// Only when present.
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }

    void reset() noexcept { value_.reset(); }

    friend bool operator==(const OptionalBox& a, const OptionalBox& b) {
        if (!a.value_ || !b.value_) return !a.value_ && !b.value_;
        return *a.value_ == *b.value_;
    }
    friend bool operator==(const OptionalBox& box, std::nullopt_t) { return !box.value_; }

private:
    std::unique_ptr<T> value_;
};

}  // namespace SlideCore
