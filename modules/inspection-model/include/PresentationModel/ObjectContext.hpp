#pragma once
// The innermost shape around a piece of text, and the role that text plays.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

enum class PresentationObjectKind { placeholder, textBox, shape, table };

constexpr std::array<std::pair<PresentationObjectKind, std::string_view>, 4> enumerationCases(PresentationObjectKind) {
    return {{{PresentationObjectKind::placeholder, "placeholder"},
             {PresentationObjectKind::textBox, "textBox"},
             {PresentationObjectKind::shape, "shape"},
             {PresentationObjectKind::table, "table"}}};
}

enum class TextRole { title, subtitle, body, other };

constexpr std::array<std::pair<TextRole, std::string_view>, 4> enumerationCases(TextRole) {
    return {{{TextRole::title, "title"},
             {TextRole::subtitle, "subtitle"},
             {TextRole::body, "body"},
             {TextRole::other, "other"}}};
}

struct ObjectContext {
    PresentationObjectKind kind{};
    /// The shape's non-empty `cNvPr` name.
    std::optional<CanonicalText> name;
    /// The shape's `cNvPr` id, when it reads as a decimal integer.
    std::optional<std::int64_t> identifier;

    friend bool operator==(const ObjectContext&, const ObjectContext&) = default;
};

constexpr auto recordFields(std::type_identity<ObjectContext>) {
    return std::tuple{Field{"kind", &ObjectContext::kind}, Field{"name", &ObjectContext::name},
                      Field{"identifier", &ObjectContext::identifier}};
}

}  // namespace PresentationModel
