#pragma once

#include <OOXMLCore/OOXMLError.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace OOXMLCore {
inline void PrintTo(const OOXMLError& error, std::ostream* out) {
    *out << error.what();
}
}  // namespace OOXMLCore

// The error a call throws, or nothing when it returns normally.
template <typename Call>
std::optional<OOXMLCore::OOXMLError> thrownBy(Call&& call) {
    try {
        call();
    } catch (const OOXMLCore::OOXMLError& error) {
        return error;
    }
    return std::nullopt;
}

inline std::string describe(const std::optional<OOXMLCore::OOXMLError>& error) {
    return error ? error->what() : "no error";
}
