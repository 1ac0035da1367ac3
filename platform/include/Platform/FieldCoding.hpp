#pragma once
// The JSON form of the types described by field tables (FieldTable.hpp): a
// record is an object with one member per field, an absent member (an empty
// optional, see Presence) left out when writing and read as absent when
// missing or null, a coded field in its coding's form, members with other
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

/// A member that may be absent: left out when writing, absent when missing or
/// null. std::optional takes part; another type takes part by specialising
/// Presence with `Value`, `value(member)` (the value held, nullptr when
/// absent) and `holding(value)`; its value-initialised member is the absent one.
template <class Member>
struct Presence {};

template <class T>
struct Presence<std::optional<T>> {
    using Value = T;
    static const T* value(const std::optional<T>& member) { return member ? &*member : nullptr; }
    static std::optional<T> holding(T value) { return std::optional<T>(std::move(value)); }
};

template <class Member>
concept MayBeAbsent = requires {
    typename Presence<Member>::Value;
};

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
    /// A value in the dialect's own form of its type.
    struct OwnForm {
        template <class T>
        static J encode(const T& value) {
            return D::encode(value);
        }
        template <class T>
        static T decode(const J& json) {
            return D::template decode<T>(json);
        }
    };

    template <class T, class Record, class Member>
    static void putField(J& object, const T& value, const Field<Record, Member>& field) {
        putMember(object, field.name, value.*field.member, OwnForm{});
    }

    template <class T, class Record, class Member>
    static void putField(J& object, const T& value, const DefaultedField<Record, Member>& field) {
        putMember(object, field.name, value.*field.member, OwnForm{});
    }

    template <class T, class Record, class Member, class Coding>
    static void putField(J& object, const T& value, const CodedField<Record, Member, Coding>& field) {
        putMember(object, field.name, value.*field.member, field.coding);
    }

    template <class Member, class Coding>
    static void putMember(J& object, std::string_view name, const Member& member, const Coding& coding) {
        if constexpr (MayBeAbsent<Member>) {
            const auto* held = Presence<Member>::value(member);
            if (held) object[std::string(name)] = D::encodeWithin(name, [&] { return coding.encode(*held); });
        } else {
            object[std::string(name)] = D::encodeWithin(name, [&] { return coding.encode(member); });
        }
    }

    /// One member as its type: one that may be absent is so when missing or
    /// null, any other member is required.
    template <class Member, class Coding>
    static Member getMember(const J& object, std::string_view name, const Coding& coding) {
        if constexpr (MayBeAbsent<Member>) {
            const J* found = D::presentMember(object, name);
            if (!found) return Member{};
            return decodeWithin<D>(name, [&] {
                return Presence<Member>::holding(coding.template decode<typename Presence<Member>::Value>(*found));
            });
        } else {
            const J& found = D::requiredMember(object, name);
            return decodeWithin<D>(name, [&] { return coding.template decode<Member>(found); });
        }
    }

    template <class Record, class Member>
    static Member getField(const J& object, const Field<Record, Member>& field) {
        return getMember<Member>(object, field.name, OwnForm{});
    }

    template <class Record, class Member, class Coding>
    static Member getField(const J& object, const CodedField<Record, Member, Coding>& field) {
        return getMember<Member>(object, field.name, field.coding);
    }

    /// A defaulted field takes its default when missing or null.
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
            putMember(object, "_0", payload, OwnForm{});
            return object;
        }
    }

    template <class Payload>
    static Payload decodePayload(const J& json) {
        if constexpr (CasePayload<Payload>) {
            return decodeRecord<Payload>(json);
        } else {
            return getMember<Payload>(json, "_0", OwnForm{});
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
