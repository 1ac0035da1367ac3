#pragma once
// Shared by the app's tests: the Qt application they run in and a way to let
// queued work arrive.
#include <chrono>
#include <functional>

namespace TavolinTesting {

/// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

}  // namespace TavolinTesting
