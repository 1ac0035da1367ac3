#pragma once
// Every failure reaches the user as one English sentence, shown in an alert.
#include <exception>
#include <string>

namespace Tavolin {

/// The sentence for an error: a worded one for each engine error case, else
/// one general sentence; no error type's or library's own text reaches it.
std::string userMessage(const std::exception& error);

/// The same for an error caught as a pointer (any thrown value).
std::string userMessage(const std::exception_ptr& error);

/// The technical description of an error, for logs and tests, never for an
/// alert: case name and payloads for the package core's error, what() for any other.
std::string errorDescription(const std::exception& error);

}  // namespace Tavolin
