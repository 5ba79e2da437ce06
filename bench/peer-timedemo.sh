#!/usr/bin/env bash
# The window's frame rate, ours beside a peer open-source shooter's, in one
# run on the same pinned cores of the software renderer at 1280x720.
#
#   bench/peer-timedemo.sh [--install] [--repeat N] [--cores LIST] [--demo SCENE:LEVEL]
#
# The peer is OpenArena (Debian's openarena; a measurement tool only, never
# needed to build or test: --install installs it when it is missing) playing
# its demo "demo088-test1" as a timedemo, with its default renderer and with
# its light one (cl_renderer opengl1); ours is `rifleman --timedemo` (default
# JungleMode:5, the largest level) on high and on low. Every run is pinned
# with taskset to the same cores (default the four 0-3) with LP_NUM_THREADS
# set to their number, under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1. The runs
# alternate ours and the peer's and repeat (default 3), with the machine's
# load (uptime) before each round, as the machine is shared. Also our first
# menu frame (the client's "first frame" line with --scene FPS_Menu).
# Needs make release (build/release/apps/rifleman).
set -uo pipefail
cd "$(dirname "$0")/.."

install=0 repeat=3 cores=0-3 demo=JungleMode:5
while [ $# -gt 0 ]; do
  case "$1" in
    --install) install=1 ;;
    --repeat) repeat=$2; shift ;;
    --cores) cores=$2; shift ;;
    --demo) demo=$2; shift ;;
    *) echo "usage: $0 [--install] [--repeat N] [--cores LIST] [--demo SCENE:LEVEL]" >&2; exit 2 ;;
  esac
  shift
done

peer=/usr/games/openarena
if [ ! -x "$peer" ]; then
  if [ "$install" = 1 ]; then
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y openarena || exit 1
  else
    echo "peer-timedemo: no $peer (run with --install to install Debian's openarena)" >&2
    exit 2
  fi
fi
ours=build/release/apps/rifleman
[ -x "$ours" ] || { echo "peer-timedemo: no $ours (make release first)" >&2; exit 2; }

# The number of cores in the list (0-3,8 -> 5), for LP_NUM_THREADS.
ncores=$(python3 -c "import sys; print(sum(len(range(int(a), int(b) + 1)) if '-' in p else 1 for p in sys.argv[1].split(',') for a, b in [(p.split('-') + [p])[:2]]))" "$cores")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=(taskset -c "$cores" env LP_NUM_THREADS="$ncores" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy)
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")

peer_run() {  # $1: label, rest: extra settings
  local label=$1; shift
  HOME="$work/peer-home" "${xvfb[@]}" "${pin[@]}" "$peer" +set r_mode -1 +set r_customwidth 1280 +set r_customheight 720 \
    +set r_fullscreen 0 +set s_initsound 0 +set com_hunkmegs 512 "$@" +set nextdemo quit +set timedemo 1 +demo demo088-test1 \
    > "$work/peer.log" 2>&1
  local line; line=$(grep -aE '[0-9]+ frames [0-9.]+ seconds [0-9.]+ fps' "$work/peer.log" | tail -1)
  echo "peer $label: ${line:-no timedemo line (see below)}"
  [ -n "$line" ] || tail -5 "$work/peer.log"
}

ours_run() {  # $1: label, $2: quality
  rm -rf "$work/data"
  "${xvfb[@]}" "${pin[@]}" /usr/bin/time -f "maxrss %M KB" "$ours" --data-dir "$work/data" --size 1280x720 --quality "$2" \
    --timedemo "$demo" > "$work/ours.log" 2>&1
  local line; line=$(grep -aE 'timedemo .* frames' "$work/ours.log" | tail -1)
  echo "ours $1: ${line:-no timedemo line (see below)} ($(grep -a maxrss "$work/ours.log" | tail -1))"
  [ -n "$line" ] || tail -5 "$work/ours.log"
}

menu_run() {
  rm -rf "$work/data"
  "${xvfb[@]}" "${pin[@]}" "$ours" --data-dir "$work/data" --size 1280x720 --scene FPS_Menu --screenshot "$work/menu.png" --after 0 \
    > "$work/menu.log" 2>&1
  echo "ours first menu frame: $(grep -a 'first frame' "$work/menu.log" | tail -1)"
}

echo "cores $cores (LP_NUM_THREADS=$ncores), ours $demo, peer demo088-test1, 1280x720, $repeat rounds"
for r in $(seq 1 "$repeat"); do
  echo "== round $r, load: $(uptime)"
  peer_run default
  ours_run high 2
  peer_run opengl1 +set cl_renderer opengl1
  ours_run low 0
  menu_run
done
echo "== after, load: $(uptime)"
