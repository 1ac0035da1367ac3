#!/usr/bin/env bash
# Lists the preview program's functions that drawing the given slides runs, for the link to
# place side by side (TavolinPreview/HotFunctions.txt). Code is mapped a block of pages at a
# time, so functions scattered over the program make nearly all of it resident; gathered,
# only their own pages are. Run it again when the drawing code changes much: a function the
# list lacks still works, it only lies among the rest. Needs valgrind.
#
#   scripts/preview-hot-functions.sh <TavolinPreview> <deck.pptx>[:slide]... > TavolinPreview/HotFunctions.txt
set -euo pipefail
if (($# < 2)); then
  echo "usage: $0 <TavolinPreview> <deck.pptx>[:slide]..." >&2
  exit 2
fi
program="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run=0
for target in "$@"; do
  if [[ "$target" =~ ^(.*):([0-9]+)$ ]]; then
    deck="${BASH_REMATCH[1]}" slide="${BASH_REMATCH[2]}"
  else
    deck="$target" slide=0
  fi
  run=$((run + 1))
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile.$run" \
    "$program" "$deck" "$slide" "$work/slide.png" > /dev/null 2> "$work/valgrind.$run" ||
    { echo "failed on $target:" >&2; tail -5 "$work/valgrind.$run" >&2; exit 1; }
done

# The functions of the program itself (not of its shared libraries) that ran, those that more
# of the runs ran first, so that the code every slide needs lies together at the front.
python3 - "$(basename "$program")" "$work"/profile.* <<'PY'
import collections, re, sys

program, profiles = sys.argv[1], sys.argv[2:]
runs = collections.Counter()
for profile in profiles:
    objects, functions, current, names = {}, {}, None, set()
    for line in open(profile, errors="replace"):
        found = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not found:
            continue
        called, kind, number, name = found.groups()
        table = objects if kind == "ob" else functions
        if name:
            table[number] = name
        if called:
            continue
        if kind == "ob":
            current = objects[number]
        elif current.endswith("/" + program) and not functions[number].startswith(("0x", "(")):
            names.add(functions[number])
    runs.update(names)
print("\n".join(sorted(runs, key=lambda name: (-runs[name], name))))
PY
