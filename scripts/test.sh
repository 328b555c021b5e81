#!/usr/bin/env bash
# Sets up, builds and runs every test: ./scripts/test.sh [preset]   (dev by default; asan, release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash scripts/setup-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
if [ "$preset" = asan ]; then
  # Mesa's software GL driver leaks inside itself and is unloaded at exit, so LeakSanitizer can
  # neither name nor suppress those reports: the window tests keep ASan and UBSan, not leak checks.
  window='^Window|InTheWindow$'
  ctest --preset asan -E "$window"
  LSAN_OPTIONS=detect_leaks=0 ctest --preset asan -R "$window"
else
  ctest --preset "$preset"
fi
