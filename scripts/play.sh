#!/usr/bin/env bash
# Sets up, builds and starts robot-city: ./scripts/play.sh [robot-city flags]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target robot-city
exec ./build/release/app/robot-city "$@"
