#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for SECONDS (default 60), starting from the committed seeds
# in fuzz/corpus/ and from what earlier runs learned in build-fuzz/corpus/.
#   TAVOLIN_FUZZ_JOBS     targets run at once (default 2)
#   TAVOLIN_FUZZ_TARGETS  space-separated names to run instead of all of them
# A crash, a leak, an input slower than 2 s or one needing more than 512 MB fails the run
# and leaves the input in build-fuzz/findings/<target>/, named in the output.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
parallel="${TAVOLIN_FUZZ_JOBS:-2}"
build="$root/build-fuzz"
"$root/scripts/setup.sh"

# Debug keeps assertions on; the fuzz build adds its own optimisation (cmake/TavolinModule.cmake).
# Sources are compiled in batches (a unity build), as in scripts/test.sh.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVOLIN_FUZZ=ON -DTAVOLIN_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
declare -A dictionaries
targets=()
while read -r name dicts; do
  targets+=("$name")
  dictionaries[$name]="$dicts"
done <"$build/fuzz/targets.txt"
if [[ -n "${TAVOLIN_FUZZ_TARGETS:-}" ]]; then
  read -r -a targets <<<"$TAVOLIN_FUZZ_TARGETS"
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# A small quarantine, so that the 512 MB limit measures the code and not freed memory
# AddressSanitizer holds back (256 MB by default).
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:quarantine_size_mb=32}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

run() {
  local name="$1"
  local corpus="$build/corpus/$name" findings="$build/findings/$name" dict="$build/dictionaries/$name.dict"
  mkdir -p "$corpus" "$findings" "$(dirname "$dict")"
  : >"$dict"
  local d
  for d in ${dictionaries[$name]//,/ }; do cat "$root/fuzz/dictionaries/$d.dict" >>"$dict"; done
  "$build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=2 -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1 &&
    echo 0 >"$build/logs/$name.status" || echo $? >"$build/logs/$name.status"
}

# One line per target: executions, coverage (edges), features and corpus size, or where the finding is.
report() {
  local name="$1" status="$2" log="$build/logs/$name.log"
  local runs cov ft units
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)"
  units="$(find "$build/corpus/$name" -type f | wc -l)"
  if ((status == 0)); then
    printf '%-24s ok       %12s execs  cov %6s  ft %7s  corpus %6s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$units"
  else
    printf '%-24s FINDING  input kept in %s (log %s)\n' "$name" "$build/findings/$name/" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | head -n 8 | sed 's/^/    /'
  fi
}

mkdir -p "$build/logs"
echo "Fuzzing ${#targets[@]} targets for $seconds s each, $parallel at a time"
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  rm -f "$build/logs/$name.status"
  run "$name" &
done
wait
failed=0
for name in "${targets[@]}"; do
  status="$(cat "$build/logs/$name.status" 2>/dev/null || echo 1)"
  report "$name" "$status"
  ((status == 0)) || failed=1
done
exit "$failed"
