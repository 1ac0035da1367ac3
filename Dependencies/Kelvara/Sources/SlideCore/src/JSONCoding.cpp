/*
 * Keeps a per-thread flag that a NonFiniteNumbersKept object sets while it lives; its destructor
 * restores the earlier value, so scopes can nest.
 */
#include "SlideCore/JSONCoding.hpp"

namespace SlideCore {
namespace {

thread_local bool nonFiniteNumbersKept = false;

}  // namespace

NonFiniteNumbersKept::NonFiniteNumbersKept() noexcept : outer_(nonFiniteNumbersKept) {
    nonFiniteNumbersKept = true;
}

NonFiniteNumbersKept::~NonFiniteNumbersKept() {
    nonFiniteNumbersKept = outer_;
}

bool NonFiniteNumbersKept::active() noexcept {
    return nonFiniteNumbersKept;
}

}  // namespace SlideCore
