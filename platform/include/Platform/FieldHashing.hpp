#pragma once
// Structural hashing consistent with the defaulted equality of value types
// described by field tables (FieldTable.hpp): fields in declaration order, an
// optional as a presence marker then its value, containers with their size, a
// variant with its case index. A value takes part through std::hash when it has
// one, else through its table of fields.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <Platform/FieldTable.hpp>
#include <Platform/Hashing.hpp>

namespace Platform {

class HashBuilder {
public:
    template <class... T>
    HashBuilder& add(const T&... values) {
        (addOne(values), ...);
        return *this;
    }
    template <class T, class Fields>
    HashBuilder& addFields(const T& value, const Fields& fields) {
        std::apply([&](const auto&... field) { (addOne(value.*field.member), ...); }, fields);
        return *this;
    }
    std::size_t value() const { return seed_; }

private:
    void mix(std::size_t hash) { hashMix(seed_, hash); }

    template <class T>
    void addOne(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            mix(static_cast<std::size_t>(value));
        } else if constexpr (requires { std::hash<T>{}(value); }) {
            mix(std::hash<T>{}(value));
        } else if constexpr (Record<T> || CasePayload<T>) {
            addFields(value, fieldsOf<T>());
        } else {
            addContainer(value);
        }
    }

    template <class T>
    void addContainer(const std::optional<T>& value) {
        mix(value ? 1 : 0);
        if (value) addOne(*value);
    }
    template <class T>
    void addContainer(const std::vector<T>& values) {
        mix(values.size());
        for (const auto& element : values) addOne(element);
    }
    template <class T, class C>
    void addContainer(const std::set<T, C>& values) {
        mix(values.size());
        for (const auto& element : values) addOne(element);
    }
    template <class K, class V, class C>
    void addContainer(const std::map<K, V, C>& values) {
        mix(values.size());
        for (const auto& [key, element] : values) addOne(key), addOne(element);
    }
    template <class... T>
    void addContainer(const std::variant<T...>& value) {
        mix(value.index());
        std::visit([this](const auto& alternative) { addOne(alternative); }, value);
    }

    std::size_t seed_ = 0;
};

/// The hash of a record from its table of fields.
template <Record T>
std::size_t hashOfFields(const T& value) {
    return HashBuilder().addFields(value, fieldsOf<T>()).value();
}

template <class... T>
std::size_t hashOf(const T&... values) {
    return HashBuilder().add(values...).value();
}

}  // namespace Platform
