#!/usr/bin/env bash
# Sets up, builds and runs every test: ./scripts/test.sh [preset]   (dev by default; asan, release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash scripts/setup-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
if [ "$preset" = asan ]; then
  window='^Window|InTheWindow$'
  ctest --preset asan -E "$window"
  # Mesa's software GL driver keeps a few allocations of its own, and EGL unloads the driver when
  # a window closes, before LeakSanitizer looks: they would show as leaks from a module that is
  # gone. Loaded with each test process, the driver stays mapped to the end and its memory stays
  # reachable, so the window tests run with every check on too. (ctest itself, which the preload
  # also reaches, is not ours to leak-check; the tests get the preset's options.)
  driver=$(ls /usr/lib/"$(gcc -print-multiarch)"/dri/swrast_dri.so 2>/dev/null || true)
  preload="$(gcc -print-file-name=libasan.so)${driver:+:$driver}"
  LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -R "$window"
else
  ctest --preset "$preset"
fi
