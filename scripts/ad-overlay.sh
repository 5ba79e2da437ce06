#!/usr/bin/env bash
# The sandbox ad overlay under Xvfb: plays scripts/ad-overlay.jsonl twice
# with the window client, once to the video's end (its checks must pass) and
# once shot 5 s into the video (docs/screenshots/test_ad.png). Run from
# anywhere after `make release`.
set -euo pipefail
cd "$(dirname "$0")/.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  rm -rf "$data"/*
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' build/release/apps/rifleman \
    --data-dir "$data" --scene Splash --size 1280x720 --quality 1 --play scripts/ad-overlay.jsonl "$@"
}
run
mkdir -p docs/screenshots
# The video starts at about 4 s of game time, which runs near real time.
run --screenshot docs/screenshots/test_ad.png --after 9
