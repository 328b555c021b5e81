#!/usr/bin/env bash
# The difficulty curve, measured: plays every level with the autopilot over many seeds, headless,
# and writes docs/difficulty.md (for each level its win rate, the median time to win, the health
# left and what the damage came from, with the seeds and the build it ran on).
#   scripts/difficulty.sh            every level, seeds 1-100, into docs/difficulty.md
#   scripts/difficulty.sh --check    levels 1 and 10 only, nothing written: the curve's check
# Either way it fails (exit 1) when level 1 is won less than 90 % of the time or level 10 more
# often than level 1, or when a run of the game fails.
# Options: --seeds N (how many, from 1), --levels A-B or A,B,... , -j N (runs at once; default 4),
# --out FILE, --build-dir DIR (an already configured release build; default build/release),
# --no-build (use the binary already there).
#
# Each run is a fresh install with the levels before the one measured completed: the autopilot
# goes the whole road (title menu, showroom, level selection, where it takes the highest open
# level) and plays that mission to its end; the run stops there.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=100
levels=1-10
jobs=4
out=docs/difficulty.md
check=0
build=1
dir=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift ;;
    --levels) levels="$2"; shift ;;
    -j) jobs="$2"; shift ;;
    --out) out="$2"; shift ;;
    --check) check=1; levels=1,10 ;;
    --no-build) build=0 ;;
    --build-dir) dir="$2"; shift ;;
    *) echo "usage: scripts/difficulty.sh [--check] [--seeds N] [--levels A-B|A,B,...] [-j N]" \
            "[--out FILE] [--build-dir DIR] [--no-build]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$build" = 1 ]; then
  if [ "$dir" = build/release ]; then
    cmake --preset release >/dev/null
  else
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" --target robot-city
fi
game="$dir/app/robot-city"
if [ ! -x "$game" ]; then
  echo "difficulty: $game is not built" >&2
  exit 1
fi

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git status --porcelain -- app game platform assets 2>/dev/null)" ]; then
  commit="$commit with changes not committed"
fi
# What built it: the build type and the compiler's own name and version.
kind=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
compiler=$("${cxx:-c++}" --version 2>/dev/null | head -n 1 || true)

python3 - "$game" "$seeds" "$levels" "$jobs" "$out" "$check" \
  "$("$game" --version), ${kind:-unknown} build of commit $commit, ${compiler:-unknown compiler}" \
  <<'EOF'
import concurrent.futures, json, os, re, statistics, subprocess, sys, tempfile

game, seeds, levels, jobs, out, check, build = sys.argv[1:]
seeds, jobs, check = int(seeds), int(jobs), check == "1"

def level_list(text):
    found = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        found += range(int(a), int(b or a) + 1)
    return found

levels = level_list(levels)
# Game seconds a run may take: the road to the mission and the mission. A mission still going
# then (the pilot found no more enemies) counts as not won.
LIMIT = 900
MISSION = re.compile(r"^autopilot: level (\d+) (won|lost) at [0-9.]+ s, health (\d+) %")
# What hurt the robot, by the name of what dealt the damage (numbers dropped).
CAUSES = {"Soldier": "soldiers' blows", "BigEnemy": "the big enemy's blows",
          "Police": "police officers' blows", "BulletHit": "police shots",
          "EnemyExplosion": "enemy missiles", "ShellBlast": "tank shells"}

def play(level, seed):
    """One mission: (result, seconds to win, health left in %, {cause: damage})."""
    with tempfile.TemporaryDirectory() as tmp:
        script, trace = os.path.join(tmp, "run.script"), os.path.join(tmp, "trace.jsonl")
        with open(script, "w") as f:
            for done in range(1, level):
                f.write("set-pref Level%d 1\n" % done)
            f.write("set-pref Tutorial 1\nwait %d\n" % LIMIT)
        errors = open(os.path.join(tmp, "stderr.txt"), "w+")
        run = subprocess.Popen([game, "--headless", "--autopilot", "--seed", str(seed),
                                "--script", script, "--trace", trace],
                               stdout=subprocess.PIPE, stderr=errors, text=True)
        result, health = "unfinished", None
        for line in run.stdout:
            m = MISSION.match(line)
            if m:
                if int(m.group(1)) != level:
                    raise SystemExit("seed %d played level %s instead of %d"
                                     % (seed, m.group(1), level))
                result, health = m.group(2), int(m.group(3))
                break
        if result == "unfinished":
            if run.wait() not in (0, 1):
                errors.seek(0)
                raise SystemExit("seed %d, level %d: the game failed:\n%s"
                                 % (seed, level, errors.read()))
        else:
            run.kill()  # the mission is over: the rest of the road is not measured
            run.wait()
        run.stdout.close()
        errors.close()
        # The mission's damage: from its start until the level is marked completed or the robot
        # falls.
        start = won_at = None
        damage, over = {}, False
        with open(trace) as f:
            for line in f:
                try:
                    e = json.loads(line)
                except ValueError:  # the last line of a run stopped mid-frame
                    break
                if e["kind"] == "scene" and e["name"] == "MainScene":
                    start = e["t"]
                elif start is None or over:
                    continue
                elif e["kind"] == "pref" and e["key"] == "Level%d" % level:
                    won_at, over = e["t"], True
                elif e["kind"] == "hurt" and e["object"].startswith("Robo_"):
                    cause = re.sub(r"\d+$", "", e["by"])
                    damage[cause] = damage.get(cause, 0) + e["amount"]
                    over = e["health"] <= 0
        seconds = won_at - start if result == "won" and won_at else None
        return result, seconds, health, damage

runs = {level: [] for level in levels}
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    futures = {pool.submit(play, level, seed): level
               for level in levels for seed in range(1, seeds + 1)}
    for future in concurrent.futures.as_completed(futures):
        runs[futures[future]].append(future.result())

def rate(level):
    return sum(r[0] == "won" for r in runs[level]) / len(runs[level])

rows = []
for level in levels:
    rs = runs[level]
    won = [r for r in rs if r[0] == "won"]
    total = {}
    for r in rs:
        for cause, amount in r[3].items():
            total[cause] = total.get(cause, 0) + amount
    hurt = sum(total.values())
    causes = ", ".join("%s %.0f %%" % (CAUSES.get(c, c), 100 * a / hurt)
                       for c, a in sorted(total.items(), key=lambda x: -x[1])) if hurt else "none"
    median = lambda xs: "%.0f" % statistics.median(xs) if xs else "-"
    rows.append((level, "%.0f %%" % (100 * rate(level)), "%d / %d / %d" % (
        len(won), sum(r[0] == "lost" for r in rs), sum(r[0] == "unfinished" for r in rs)),
        median([r[1] for r in won if r[1] is not None]), median([r[2] for r in won]) + " %"
        if won else "-", "%.0f" % (hurt / len(rs)), causes))

header = ("level", "won", "won / lost / unfinished", "median time to win (s)",
          "median health left when won", "damage taken a mission", "where the damage came from")
table = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
table += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
print("\n".join(table))

failures = []
if 1 in runs and rate(1) < 0.9:
    failures.append("level 1 is won %.0f %% of the time, less than 90 %%" % (100 * rate(1)))
if 1 in runs and 10 in runs and rate(10) > rate(1):
    failures.append("level 10 is won more often than level 1")

if not check:
    with open(out, "w") as f:
        f.write("""# The difficulty curve

How hard each level is, measured: `scripts/difficulty.sh` plays every level with the autopilot,
headless, once per seed, and writes this page. The autopilot plays as a fair player would: it
knows only what the screen shows (the enemies in view and where it last saw them, the minimap,
the health bar) and acts only through the player's inputs (`app/Autopilot.h`).

Each run is a fresh install with the levels before the measured one completed, so the autopilot
goes the whole road and chooses that level itself; the run ends with the mission. The time to win
runs from the mission scene's start (the briefing included) to the level's completion, 1 s after
the last kill; the health left is what the health bar showed last. A run still going after %d s
of game (the autopilot found no more enemies) counts as unfinished, not won. The damage is the
robot's, from the run's trace (`hurt` events, [trace.md](trace.md)).

Seeds 1 to %d, on %s.

%s

The check (`scripts/difficulty.sh --check`, run by `scripts/bench.sh`) fails when level 1 is won
less than 90 %% of the time or level 10 more often than level 1.

To change the curve, edit the levels' table (`LEVELS` in `tools/content/tables.py`: enemy counts,
health and blows), the enemies' templates (`tools/content/templates/actors.py`: the tanks' range
and reload) and the explosions' damage (`tools/content/templates/effects.py`), run
`python3 tools/make_assets.py`, and measure again.
""" % (LIMIT, seeds, build, "\n".join(table)))
    print("written: " + out)
for failure in failures:
    print("difficulty: " + failure, file=sys.stderr)
if not failures and 1 in runs and 10 in runs:
    print("difficulty: the curve holds (level 1 won %.0f %%, level 10 %.0f %%)"
          % (100 * rate(1), 100 * rate(10)))
sys.exit(1 if failures else 0)
EOF
