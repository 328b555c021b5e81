#!/usr/bin/env bash
# Fuzzes every target for a while and keeps what it finds as regression cases (not run in CI):
#   scripts/fuzz.sh [--seconds S] [--jobs N] [target ...]     (default: 300 s each, all targets)
# Targets: scene, script, settings, store (fuzz/<target>_fuzz.cpp). Each runs on its seeds in
# fuzz/corpus/<target> and a work corpus in build/fuzz/corpus/<target> that grows from run to
# run. An input that crashes, hangs or runs out of memory is written to fuzz/regressions/<target>/,
# which the test suite replays (fuzz.replay.<target>): fix the fault, then commit the file.
# Exit 1 when a run found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=300
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    -*) echo "usage: scripts/fuzz.sh [--seconds S] [--jobs N] [target ...]" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scene script settings store)
fi

bash scripts/setup-deps.sh
cmake --preset fuzz >/dev/null
build=()
for t in "${targets[@]}"; do build+=("fuzz_$t"); done
cmake --build --preset fuzz -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target "${build[@]}"

# The store and settings targets write their inputs as files: on a memory file system a sync
# costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

found=0
for t in "${targets[@]}"; do
  work="build/fuzz/corpus/$t"
  findings="fuzz/regressions/$t"
  mkdir -p "$work" "$findings"
  before=$(ls -A "$findings" | wc -l)
  dict=()
  if [ -f "fuzz/$t.dict" ]; then dict=(-dict="fuzz/$t.dict"); fi
  echo "== fuzz_$t: ${seconds} s"
  # Forked jobs go on after a finding, so one run collects every crash, hang and leak it meets.
  build/fuzz/fuzz/"fuzz_$t" -max_total_time="$seconds" -fork="$jobs" -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -artifact_prefix="$findings/" "${dict[@]}" \
    "$work" "fuzz/corpus/$t" >"build/fuzz/fuzz_$t.log" 2>&1 || true
  tail -n 3 "build/fuzz/fuzz_$t.log"
  after=$(ls -A "$findings" | wc -l)
  if [ "$after" -gt "$before" ]; then
    echo "fuzz_$t: $((after - before)) new finding(s) in $findings (log: build/fuzz/fuzz_$t.log)"
    found=1
  fi
done
exit "$found"
