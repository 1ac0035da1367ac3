#pragma once
// Catching the SlideError a call throws, so tests compare it whole (case and
// payloads) and print its message when it differs.
#include <optional>
#include <ostream>
#include <string>

#include <SlideCore/SlideError.hpp>

namespace SlideCore {

inline void PrintTo(const SlideError& error, std::ostream* out) {
    *out << error.description();
}

namespace Testing {

/// The SlideError `call` throws, or nothing when it returns.
template <class Call>
std::optional<SlideError> slideErrorOf(Call&& call) {
    try {
        call();
    } catch (const SlideError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace Testing
}  // namespace SlideCore
