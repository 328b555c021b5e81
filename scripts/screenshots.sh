#!/usr/bin/env bash
# Writes the README's screenshots into docs/screenshots/: each one a scripted run of the game
# in its window (scripts/screenshots/NAME.script, from the scene listed below), 1280x720, on
# SDL's offscreen driver and whatever GL the machine has (Mesa's software renderer will do).
# A run starts from a fresh game with a fixed seed and fixed frames, so it repeats exactly.
#   scripts/screenshots.sh              every shot
#   scripts/screenshots.sh bike ufo     those shots only
# Options: --build-dir DIR (an already configured build; default build/release, built here),
# --no-build (use the binary already there).
set -euo pipefail
cd "$(dirname "$0")/.."

# name and the scene its script starts in
shots=(
  "title_menu Launch"
  "showroom Launch"
  "level_selection LevelSelection"
  "street_fight LevelSelection"
  "bike LevelSelection"
  "ufo LevelSelection"
  "tank_fight LevelSelection"
  "explosion LevelSelection"
  "settings Launch"
)

build=1
dir=build/release
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --build-dir) dir="$2"; shift ;;
    -*) echo "usage: scripts/screenshots.sh [--no-build] [--build-dir DIR] [NAME...]" >&2; exit 2 ;;
    *) wanted+=("$1") ;;
  esac
  shift
done
for name in "${wanted[@]}"; do
  if ! printf '%s\n' "${shots[@]}" | grep -q "^$name "; then
    echo "screenshots.sh: no shot named '$name' (the shots: ${shots[*]%% *})" >&2
    exit 2
  fi
done

if [ "$build" = 1 ]; then
  if [ "$dir" = build/release ]; then
    cmake --preset release >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)" --target robot-city
fi
exe="$dir/app/robot-city"
if [ ! -x "$exe" ]; then
  echo "screenshots.sh: $exe is not built" >&2
  exit 2
fi

mkdir -p docs/screenshots
failed=0
for shot in "${shots[@]}"; do
  read -r name scene <<<"$shot"
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
    continue
  fi
  log="$dir/screenshot-$name.log"
  if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --seed 7 -s 1280x720 \
      --scene "$scene" --script "scripts/screenshots/$name.script" \
      --screenshot "docs/screenshots/$name.png" >"$log" 2>&1; then
    echo "docs/screenshots/$name.png"
  else
    cat "$log" >&2
    echo "screenshots.sh: the $name shot failed (its log: $log)" >&2
    failed=1
  fi
done
exit "$failed"
