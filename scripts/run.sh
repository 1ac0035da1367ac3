#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and starts the app.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)"

app="$build/Tavolin/Tavolin"
if [[ -x "$app" ]]; then
  exec "$app" "$@"
fi
echo "The desktop app is not built yet: this command built the libraries and tests only."
