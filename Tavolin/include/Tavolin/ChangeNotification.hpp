#pragma once
// The models' one rule for stored values: writing a value equal to the current
// one stores nothing and tells nobody; any other write notifies once.
#include <QObject>

#include <utility>

namespace Tavolin {

/// Stores `value` in `member` unless they are equal; true when it stored.
template <class T, class U>
bool assignIfChanged(T& member, U&& value) {
    if (member == value) return false;
    member = std::forward<U>(value);
    return true;
}

/// Stores `value` in `member` unless they are equal, and then emits `changed` of `model`.
template <class Model, class T, class U>
void setNotifying(Model* model, void (Model::*changed)(), T& member, U&& value) {
    if (assignIfChanged(member, std::forward<U>(value))) Q_EMIT(model->*changed)();
}

}  // namespace Tavolin
