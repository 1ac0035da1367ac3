#pragma once
// A UTF-8 text that compares and hashes under canonical equivalence: a
// precomposed accented letter equals the same letter written with a combining
// mark. Nothing is trimmed or case-folded. The bytes are kept as given.
// The model's plain texts; it converts from and to std::string implicitly.
#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <Themes/CanonicalText.hpp>

namespace PresentationModel {

class CanonicalText final : public Themes::CanonicalText<CanonicalText> {
public:
    CanonicalText() = default;
    CanonicalText(std::string text) : Themes::CanonicalText<CanonicalText>(std::move(text)) {}
    CanonicalText(std::string_view text) : Themes::CanonicalText<CanonicalText>(std::string(text)) {}
    CanonicalText(const char* text) : Themes::CanonicalText<CanonicalText>(std::string(text)) {}

    const std::string& str() const noexcept { return rawValue; }
    operator const std::string&() const noexcept { return rawValue; }
    bool empty() const noexcept { return rawValue.empty(); }

    // The comparisons of the base, reachable with the conversions above.
    friend bool operator==(const CanonicalText& a, const CanonicalText& b);
    friend std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b);
};

}  // namespace PresentationModel

template <>
struct std::hash<PresentationModel::CanonicalText> {
    std::size_t operator()(const PresentationModel::CanonicalText& text) const { return text.hash(); }
};
