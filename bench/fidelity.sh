#!/usr/bin/env bash
# Runs FidelityBench on a fidelity set (a folder with decks/*.pptx and expected/*.pdf):
# installs what the measurement needs beyond the build (the PDF rasteriser, the
# office suite it is compared with, and the CJK fonts both render Korean with),
# builds the benchmark and runs it.
#
#   bench/fidelity.sh <set> [worst-folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if (($# < 1)); then
  echo "usage: bench/fidelity.sh <set> [worst-folder]" >&2
  exit 2
fi

missing=()
for pkg in poppler-utils libreoffice-impress fonts-noto-cjk; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DTAVOLIN_BUILD_BENCH=ON > /dev/null
cmake --build "$here/build" -j4 --target FidelityBench
"$here/build/bench/FidelityBench" "$@"
