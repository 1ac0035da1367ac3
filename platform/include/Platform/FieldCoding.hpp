#pragma once
// The JSON form of the types described by field tables (FieldTable.hpp): a
// record is an object with one member per field, an absent optional left out
// when writing and read as absent when missing or null, members with other
// names ignored; a tagged variant is an object with exactly one member, named
// after the case, holding the case's labelled payloads (or its one unlabelled
// payload under "_0").
//
// Each program keeps its own spelling of the values inside records and of its
// decoding messages, stated once as a dialect D:
//
//     using Value = ...;                                     // Value or OrderedValue
//     template <class T> static Value encode(const T&);      // any member's value
//     template <class T> static T decode(const Value&);
//     static void checkRecord(const Value&);                 // before a record's fields are read
//     static const Value& requiredMember(const Value&, std::string_view);
//     static const Value* presentMember(const Value&, std::string_view);  // nullptr when missing or null
//     static std::pair<std::string, const Value*> findCase(const Value&, std::span<const std::string_view>);
//     static constexpr bool tracksPath;                      // decoding errors say where they arose
//     template <class F> static Value encodeWithin(std::string_view, F&&);  // an encoding error's path
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include <Platform/FieldTable.hpp>
#include <Platform/JSON.hpp>

namespace Platform::JSON {

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

/// Runs `decode`, adding `component` (a member name or a list index) to the
/// path of a decoding error it throws when the dialect tracks paths.
template <class D, class Component, class F>
auto decodeWithin(const Component& component, F&& decode) {
    if constexpr (D::tracksPath) {
        try {
            return decode();
        } catch (const DecodingError& error) {
            throw error.within(component);
        }
    } else {
        return decode();
    }
}

template <class D>
struct FieldCoding {
    using J = typename D::Value;

    /// An object with one member per field of a record or case struct.
    template <class T>
    static J encodeRecord(const T& value) {
        J object = J::object();
        std::apply([&](const auto&... field) { (putField(object, value, field), ...); }, fieldsOf<T>());
        return object;
    }

    template <class T>
    static J encodeVariant(const T& value) {
        return encodeAlternatives(value.value, casesOf<T>());
    }

    /// A variant's alternative under its case name, `names` following the alternatives.
    template <class Variant, class Names>
    static J encodeAlternatives(const Variant& value, const Names& names) {
        return std::visit(
            [&](const auto& payload) {
                const std::string_view name = names[value.index()];
                return encodeCase<J>(name, D::encodeWithin(name, [&] { return encodePayload(payload); }));
            },
            value);
    }

    /// The fields read in declaration order; the first failure ends the decoding.
    template <class T>
    static T decodeRecord(const J& json) {
        D::checkRecord(json);
        constexpr auto fields = fieldsOf<T>();
        if constexpr (std::is_default_constructible_v<T>) {
            T value{};
            std::apply([&](const auto&... field) { ((value.*field.member = getField(json, field)), ...); }, fields);
            return value;
        } else {
            // A braced list keeps the declaration order; the table lists every field.
            return std::apply([&](const auto&... field) { return T{getField(json, field)...}; }, fields);
        }
    }

    template <class T>
    static T decodeVariant(const J& json) {
        return T{decodeAlternatives<decltype(T::value)>(json, casesOf<T>())};
    }

    template <class Variant, class Names>
    static Variant decodeAlternatives(const J& json, const Names& names) {
        const auto found = D::findCase(json, names);
        std::size_t index = 0;
        while (names[index] != found.first) ++index;  // findCase returns one of the names
        return decodeWithin<D>(found.first, [&] {
            return decodeAlternative<Variant>(index, *found.second,
                                              std::make_index_sequence<std::variant_size_v<Variant>>{});
        });
    }

private:
    template <class T, class Field>
    static void putField(J& object, const T& value, const Field& field) {
        putMember(object, field.name, value.*field.member);
    }

    template <class Member>
    static void putMember(J& object, std::string_view name, const Member& member) {
        if constexpr (isOptional<Member>) {
            if (member) object[std::string(name)] = D::encodeWithin(name, [&] { return D::encode(*member); });
        } else {
            object[std::string(name)] = D::encodeWithin(name, [&] { return D::encode(member); });
        }
    }

    /// One member as its type: an optional is absent when missing or null, a
    /// defaulted field takes its default there, any other member is required.
    template <class Member>
    static Member getMember(const J& object, std::string_view name) {
        if constexpr (isOptional<Member>) {
            const J* found = D::presentMember(object, name);
            if (!found) return std::nullopt;
            return decodeWithin<D>(name, [&] { return D::template decode<typename Member::value_type>(*found); });
        } else {
            const J& found = D::requiredMember(object, name);
            return decodeWithin<D>(name, [&] { return D::template decode<Member>(found); });
        }
    }

    template <class Record, class Member>
    static Member getField(const J& object, const Field<Record, Member>& field) {
        return getMember<Member>(object, field.name);
    }

    template <class Record, class Member>
    static Member getField(const J& object, const DefaultedField<Record, Member>& field) {
        const J* found = D::presentMember(object, field.name);
        if (!found) return field.whenMissing;
        return decodeWithin<D>(field.name, [&] { return D::template decode<Member>(*found); });
    }

    template <class Payload>
    static J encodePayload(const Payload& payload) {
        if constexpr (CasePayload<Payload>) {
            return encodeRecord(payload);
        } else {
            J object = J::object();
            putMember(object, "_0", payload);
            return object;
        }
    }

    template <class Payload>
    static Payload decodePayload(const J& json) {
        if constexpr (CasePayload<Payload>) {
            return decodeRecord<Payload>(json);
        } else {
            return getMember<Payload>(json, "_0");
        }
    }

    /// The alternative of `Variant` at the case `index`, decoded from its payload.
    template <class Variant, std::size_t... I>
    static Variant decodeAlternative(std::size_t index, const J& payload, std::index_sequence<I...>) {
        std::optional<Variant> result;
        (void)((index == I ? (result.emplace(std::in_place_index<I>,
                                             decodePayload<std::variant_alternative_t<I, Variant>>(payload)),
                              true)
                           : false) ||
               ...);
        return *std::move(result);
    }
};

}  // namespace Platform::JSON
