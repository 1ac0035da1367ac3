#pragma once
// A UTF-8 text that compares and hashes under canonical equivalence: a
// precomposed accented letter equals the same letter written with a combining
// mark. Nothing is trimmed or case-folded. The bytes are kept as given.
#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace PresentationModel {

class CanonicalText {
public:
    CanonicalText() = default;
    CanonicalText(std::string text) : text_(std::move(text)) {}
    CanonicalText(std::string_view text) : text_(text) {}
    CanonicalText(const char* text) : text_(text) {}

    const std::string& str() const noexcept { return text_; }
    operator const std::string&() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }

    friend bool operator==(const CanonicalText& a, const CanonicalText& b);
    /// Code-point order of the canonical (NFC) forms.
    friend std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b);

private:
    std::string text_;
};

}  // namespace PresentationModel

template <>
struct std::hash<PresentationModel::CanonicalText> {
    std::size_t operator()(const PresentationModel::CanonicalText& text) const;
};
