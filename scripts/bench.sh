#!/usr/bin/env bash
# Builds the release preset, runs every benchmark and prints each figure against its budget:
#   scripts/bench.sh            full runs (the figures in docs/performance.md)
#   scripts/bench.sh --quick    short runs for CI: they prove the benchmarks still work
# Options: --build-dir DIR (an already configured release build; default build/release),
# --no-build (use the binaries already there).
# A figure over its budget prints OVER but does not fail the run (shared CI machines are slow);
# a benchmark that crashes or reports an error does (exit 1), and so does the difficulty curve's
# check (scripts/difficulty.sh --check: level 1 won at least 90 % of the time, level 10 no more
# often than level 1).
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
    bench_physics_step bench_scene_load bench_missiles bench_mission bench_render_fps robot-city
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

# A run's counter by the run's name without the BM_ prefix and the min-time, iteration and
# timing suffixes; None when the run or the counter is missing.
def fig(prefix, key):
    for name, b in runs.items():
        base = name.split("/min_time")[0].split("/iterations")[0]
        base = base.replace("/manual_time", "").replace("/real_time", "").removeprefix("BM_")
        if base == prefix and key in b:
            return float(b[key])
    return None

def ratio(a, b):
    return None if a is None or not b else a / b

def scaled(value, factor):
    return None if value is None else value * factor

# What a figure was measured on, printed beside it.
def counts(prefix, *keys):
    parts = []
    for key in keys:
        value = fig(prefix, key)
        if value is not None:
            parts.append("%s %d" % (key, value))
    return ", ".join(parts)

stress = ("objects", "agents", "missiles", "targets")

# One row per budget: (budget, figure, limit, unit, at most?, what it was measured on).
# A limit of None shows the figure for context only.
rows = [
    ("MainScene frame, busiest level (median)", fig("MainSceneFrame", "median_us"), 1000, "us", True, ""),
    ("MainScene frame, busiest level (p99)", fig("MainSceneFrame", "p99_us"), 2000, "us", True, ""),
    ("MainScene frame, busiest level (worst)", fig("MainSceneFrame", "worst_us"), 8000, "us", True, ""),
    ("stress 1x frame (median)", fig("StressFrame/1", "median_us"), None, "us", True, counts("StressFrame/1", *stress)),
    ("stress 10x frame / 1x (median)", ratio(fig("StressFrame/10", "median_us"), fig("StressFrame/1", "median_us")), 11, "x", True, counts("StressFrame/10", *stress)),
    ("stress 100x frame / 1x (median)", ratio(fig("StressFrame/100", "median_us"), fig("StressFrame/1", "median_us")), 110, "x", True, counts("StressFrame/100", *stress)),
    ("stress 10x frame / 1x (p99)", ratio(fig("StressFrame/10", "p99_us"), fig("StressFrame/1", "p99_us")), None, "x", True, ""),
    ("2,000 missiles, 10,000 targets: a step", fig("MissilesNearestTargetStep/2000/10000", "real_time"), 1000, "us", True, ""),
    ("200 missiles, 100 targets: a step", fig("MissilesNearestTargetStep/200/100", "real_time"), None, "us", True, ""),
    ("frame dispatch / plain virtual loop", ratio(fig("FrameDispatch", "real_time"), fig("PlainVirtualLoop", "real_time")), 1.5, "x", True, ""),
    ("tag lookup, 100,000 / 1,000 objects", ratio(fig("TagLookup/100000", "real_time"), fig("TagLookup/1000", "real_time")), 1.5, "x", True, ""),
    ("navigation step, 200 agents (median)", fig("NavStep200Agents", "median_us"), 1000, "us", True, ""),
    ("navigation step, 200 agents (p99)", fig("NavStep200Agents", "p99_us"), 2000, "us", True, ""),
    ("physics step, 500 bodies (median)", fig("PhysicsStep", "median_us"), 2000, "us", True, ""),
    ("physics step, 500 bodies (p99)", fig("PhysicsStep", "p99_us"), 4000, "us", True, ""),
    ("5,000-object scene load, from text", fig("SceneLoadFromText", "real_time"), 100, "ms", True, ""),
    ("5,000-object scene load, compiled", fig("SceneLoadCached", "real_time"), 100, "ms", True, ""),
    ("100,000 / 10,000 objects load+unload", ratio(fig("SceneLoadUnload/100000", "real_time"), fig("SceneLoadUnload/10000", "real_time")), 10, "x", True, ""),
    ("MainScene load, first (median)", scaled(fig("MainSceneLoad/0", "median_us"), 1e-3), 50, "ms", True, ""),
    ("MainScene load, first (worst)", scaled(fig("MainSceneLoad/0", "worst_us"), 1e-3), 100, "ms", True, ""),
    ("MainScene load again, kept (median)", scaled(fig("MainSceneLoad/1", "median_us"), 1e-3), 50, "ms", True, ""),
    ("road run to won level 1, fresh process", fig("RoadRun/0", "realtime_x"), 200, "x real time", False, ""),
    ("road run to won level 1, mesh kept", fig("RoadRun/1", "realtime_x"), 200, "x real time", False, ""),
    ("autopilot, 5 min of game", fig("AutopilotRun", "realtime_x"), 200, "x real time", False, ""),
    ("preference write, same key (p99)", fig("PreferenceWrite/0", "p99_us"), 1000, "us", True, ""),
    ("preference write, new key (p99)", fig("PreferenceWrite/1", "p99_us"), 1000, "us", True, ""),
    ("preference write, same key (slowest)", fig("PreferenceWrite/0", "max_us"), 1000, "us", True, ""),
    ("preference write, new key (slowest)", fig("PreferenceWrite/1", "max_us"), 1000, "us", True, ""),
    ("preference writes that blocked, of 10k", fig("PreferenceWrite/0", "blocked"), 0, "", True, ""),
    ("window, busiest level (median fps)", fig("MainSceneWindow", "median_fps"), 60, "fps", False, ""),
    ("window, busiest level (mean fps)", fig("MainSceneWindow", "fps"), None, "fps", False, ""),
    ("window, busiest level, slowest frame", fig("MainSceneWindow", "worst_ms"), 33, "ms", True, ""),
    ("window, busiest level, draw calls a frame", fig("MainSceneWindow", "drawCalls"), None, "", True, ""),
    ("window, busiest level, triangles a frame", fig("MainSceneWindow", "triangles"), None, "", True, ""),
    ("sound: mixing a loud fight", fig("MixFightSecond", "realtime_x"), 50, "x real time", False, ""),
]

print()
print("%-42s %16s %12s  %-7s %s" % ("budget", "limit", "figure", "result", "measured on"))
for label, value, limit, unit, at_most, detail in rows:
    shown = "-" if value is None else "%.3g" % value
    if limit is None:  # shown for context, no budget
        print("%-42s %16s %12s  %-7s %s" % (label, "-", shown, "info", detail))
        continue
    bound = ("<= " if at_most else ">= ") + ("%g %s" % (limit, unit))
    if value is None:
        print("%-42s %16s %12s  %-7s %s" % (label, bound, shown, "MISSING", detail))
        errors.append(label + ": no figure")
        continue
    ok = value <= limit if at_most else value >= limit
    print("%-42s %16s %12s  %-7s %s" % (label, bound, shown, "ok" if ok else "OVER", detail))
if quick:
    print("(quick runs: figures are rough)")
for e in errors:
    print("error: " + e, file=sys.stderr)
sys.exit(1 if errors else 0)
EOF

# The difficulty curve: the autopilot plays levels 1 and 10 over a set of seeds.
echo "== difficulty"
seeds=40
if [ "$quick" = 1 ]; then seeds=20; fi
if ! bash scripts/difficulty.sh --check --no-build --build-dir "$dir" --seeds "$seeds"; then
  failed=1
fi

exit "$failed"
