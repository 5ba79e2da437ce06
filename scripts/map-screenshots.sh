#!/usr/bin/env bash
# Takes each map's start view and wide view in docs/screenshots/map_*.png
# with the window client under Xvfb, set up as scripts/screenshots.sh sets
# it (the desktop's HUD and controls, 1280x720, high quality):
# scripts/map-screenshots.jsonl plays from the splash. Run from anywhere
# after `make release`.
set -euo pipefail
cd "$(dirname "$0")/.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs/screenshots
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' build/release/apps/rifleman \
  --data-dir "$data" --scene Splash --size 1280x720 --quality 2 --dt 0.0166667 --play scripts/map-screenshots.jsonl
