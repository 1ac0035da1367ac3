#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# TAVOLIN_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/.
# Ends with a short fuzzing pass: every fuzz target for TAVOLIN_FUZZ_SECONDS (default 20; 0 skips it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
extra=()
if [[ "${TAVOLIN_SANITIZE:-0}" == 1 ]]; then
  build="$root/build-sanitize"
  extra+=(-DTAVOLIN_SANITIZE=ON)
fi
jobs="$(nproc)"

# The tests need no debug information: leaving it out takes about a quarter off the build,
# which keeps CI inside its budget. The optimisation (and so every warning) stays that of
# the default RelWithDebInfo build. A unity build compiles each target's sources in batches
# of eight, so the JSON, GoogleTest and standard headers are parsed once a batch instead of
# once a source: that takes 58 % off the build's CPU time. Names private to a source must
# therefore differ between the sources of one target. Edit in a build without batches (a fresh
# folder's default; build/ keeps the setting, so reconfigure it with -DCMAKE_UNITY_BUILD=OFF
# after this script): it rebuilds one source at a time and catches a source that leans on an
# #include of another source in its batch.
cmake -S "$root" -B "$build" -G Ninja -DTAVOLIN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON "${extra[@]}"
cmake --build "$build" --parallel "$jobs"
(cd "$build" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

# The short pass fuzzes one target per core, like the build and the tests above.
fuzz_seconds="${TAVOLIN_FUZZ_SECONDS:-20}"
if ((fuzz_seconds > 0)); then
  TAVOLIN_FUZZ_JOBS="${TAVOLIN_FUZZ_JOBS:-$jobs}" "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
