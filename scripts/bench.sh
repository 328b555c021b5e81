#!/usr/bin/env bash
# Builds the release preset, runs every benchmark and prints each figure against its budget:
#   scripts/bench.sh            full runs (the figures in docs/performance.md)
#   scripts/bench.sh --quick    short runs for CI: they prove the benchmarks still work
# Options: --build-dir DIR (an already configured release build; default build/release),
# --no-build (use the binaries already there).
# A figure over its budget prints OVER but does not fail the run (shared CI machines are slow);
# a benchmark that crashes or reports an error does (exit 1).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
build=1
dir=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --no-build) build=0 ;;
    --build-dir) dir="$2"; shift ;;
    *) echo "usage: scripts/bench.sh [--quick] [--no-build] [--build-dir DIR]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$build" = 1 ]; then
  if [ "$dir" = build/release ]; then
    cmake --preset release -DRC_BUILD_BENCH=ON >/dev/null
  else
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DRC_BUILD_BENCH=ON >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)" --target bench_core bench_prefs_write bench_nav \
    bench_physics_step bench_scene_load bench_missiles bench_mission bench_render_fps
fi

out="$dir/bench-results"
mkdir -p "$out"
failed=0
for name in core prefs_write nav physics_step scene_load missiles mission render_fps; do
  exe="$dir/bench/bench_$name"
  if [ ! -x "$exe" ]; then
    echo "bench_$name: not built" >&2
    failed=1
    continue
  fi
  args=(--benchmark_out="$out/$name.json" --benchmark_out_format=json)
  if [ "$quick" = 1 ]; then
    # Short runs; the prefs benchmark fixes its own iteration count.
    args+=(--benchmark_min_time=0.05)
  fi
  echo "== bench_$name"
  # One core, as on a phone: pin the run when taskset is there.
  # The window draws on the software renderer, which uses every core it finds.
  pin=()
  if command -v taskset >/dev/null && [ "$name" != render_fps ]; then pin=(taskset -c 0); fi
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "${pin[@]}" "$exe" "${args[@]}" \
      >"$out/$name.txt" 2>&1; then
    cat "$out/$name.txt" >&2
    echo "bench_$name: exited with an error" >&2
    failed=1
  fi
done

python3 - "$out" "$quick" <<'EOF' || failed=1
import json, os, sys

out, quick = sys.argv[1], sys.argv[2] == "1"
runs, errors = {}, []
for f in sorted(os.listdir(out)):
    if f.endswith(".json"):
        try:
            data = json.load(open(os.path.join(out, f)))
        except ValueError:
            errors.append(f + ": unreadable output")
            continue
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                errors.append(b["name"] + ": " + b.get("error_message", "error"))
            runs[b["name"]] = b

def ratio(a, b):
    return None if a is None or not b else a / b

# A run by its name without the BM_ prefix and the min-time, iteration and timing suffixes.
def lookup(prefix, key):
    for name, b in runs.items():
        base = name.split("/min_time")[0].split("/iterations")[0]
        base = base.replace("/manual_time", "").replace("/real_time", "").removeprefix("BM_")
        if base == prefix and key in b:
            return float(b[key])
    return None

# (budget, figure, limit, unit, at most?)
rows = [
    ("MainScene frame, busiest level (median)", lookup("MainSceneFrame", "median_us"), 1000, "us", True),
    ("10x stress frame / 1x (median)", ratio(lookup("StressFrame/10", "median_us"), lookup("StressFrame/1", "median_us")), 11, "x", True),
    ("10x stress frame / plain level (median)", ratio(lookup("StressFrame/10", "median_us"), lookup("MainSceneFrame", "median_us")), None, "x", True),
    ("frame dispatch / plain virtual loop", ratio(lookup("FrameDispatch", "real_time"), lookup("PlainVirtualLoop", "real_time")), 1.5, "x", True),
    ("road run to won level 1, fresh process", lookup("RoadRun/0", "realtime_x"), 200, "x real time", False),
    ("road run to won level 1, mesh kept", lookup("RoadRun/1", "realtime_x"), 200, "x real time", False),
    ("MainScene load (first, from text)", lookup("MainSceneLoad/0", "median_ms"), 50, "ms", True),
    ("MainScene load again (kept)", lookup("MainSceneLoad/1", "median_ms"), 50, "ms", True),
    ("preference write, same key (p99)", lookup("PreferenceWrite/0", "p99_us"), 1000, "us", True),
    ("preference write, new key (p99)", lookup("PreferenceWrite/1", "p99_us"), 1000, "us", True),
    ("preference write, same key (slowest)", lookup("PreferenceWrite/0", "max_us"), 1000, "us", True),
    ("preference write, new key (slowest)", lookup("PreferenceWrite/1", "max_us"), 1000, "us", True),
    ("preference writes that blocked, of 10k", lookup("PreferenceWrite/0", "blocked"), 0, "", True),
    ("window, busiest level, 1280x720 (fps)", lookup("MainSceneWindow", "fps"), 30, "fps", False),
    ("window, busiest level, slowest frame", lookup("MainSceneWindow", "worst_ms"), 50, "ms", True),
]

print()
print("%-42s %14s %12s  %s" % ("budget", "limit", "figure", "result"))
for label, value, limit, unit, at_most in rows:
    if limit is None:  # shown for context, no budget
        print("%-42s %14s %12s  %s" % (label, "-", "-" if value is None else "%.3g" % value, "info"))
        continue
    bound = ("<= " if at_most else ">= ") + ("%g %s" % (limit, unit))
    if value is None:
        print("%-42s %14s %12s  %s" % (label, bound, "-", "MISSING"))
        errors.append(label + ": no figure")
        continue
    ok = value <= limit if at_most else value >= limit
    print("%-42s %14s %12.3g  %s" % (label, bound, value, "ok" if ok else "OVER"))
if quick:
    print("(quick runs: figures are rough)")
for e in errors:
    print("error: " + e, file=sys.stderr)
sys.exit(1 if errors else 0)
EOF

exit "$failed"
