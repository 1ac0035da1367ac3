#pragma once
// How the editing operations hand a closure's result back. Each operation's
// steps (checks, copy, commit) run in a non-generic core that takes the edit
// as `std::function<void(Value&)>`; withEditResult wraps the caller's closure
// so its result is kept while the core runs and returned once the core has
// committed. When the core fails after the closure ran, the result is dropped.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace SlideCore {

/// What an edit of a Value returns to its caller: the closure's result, as a value.
template <class Edit, class Value>
using EditResult = std::remove_cvref_t<std::invoke_result_t<Edit&, Value&>>;

template <class Value, class Edit, class Core>
EditResult<Edit, Value> withEditResult(Edit& edit, Core&& core) {
    using Result = EditResult<Edit, Value>;
    if constexpr (std::is_void_v<Result>) {
        core(std::function<void(Value&)>([&edit](Value& value) { edit(value); }));
    } else {
        std::optional<Result> result;
        core(std::function<void(Value&)>([&](Value& value) { result.emplace(edit(value)); }));
        return std::move(*result);
    }
}

}  // namespace SlideCore
