#pragma once
// The engine's text field type. Model values compare their texts under Unicode
// canonical equivalence: a precomposed "é" equals "e" followed by a combining
// acute accent, while letter case still matters. The bytes are kept as given;
// only comparison, ordering and hashing look at the canonical (NFC) form.
#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace SlideCore {

class CanonicalText {
public:
    CanonicalText() = default;
    CanonicalText(std::string text) : text_(std::move(text)) {}
    CanonicalText(std::string_view text) : text_(text) {}
    CanonicalText(const char* text) : text_(text) {}

    const std::string& str() const noexcept { return text_; }
    operator const std::string&() const noexcept { return text_; }
    operator std::string_view() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }

    friend bool operator==(const CanonicalText& a, const CanonicalText& b);
    /// Code-point order of the NFC forms; a total order consistent with ==.
    friend std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b);

private:
    std::string text_;
};

}  // namespace SlideCore

template <>
struct std::hash<SlideCore::CanonicalText> {
    std::size_t operator()(const SlideCore::CanonicalText& text) const;
};
