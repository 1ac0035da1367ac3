#pragma once
// Every failure reaches the user as one English sentence, shown in an alert.
#include <exception>
#include <string>

namespace Tavolin {

/// The sentence for an error: a worded one for each engine error case, else
/// "Something unexpected went wrong: " and the error's own description.
std::string userMessage(const std::exception& error);

/// The same for an error caught as a pointer (any thrown value).
std::string userMessage(const std::exception_ptr& error);

/// The generic description of an error: case name and payloads for the
/// package core's error, what() for any other.
std::string errorDescription(const std::exception& error);

}  // namespace Tavolin
