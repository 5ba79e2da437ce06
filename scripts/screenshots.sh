#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ with the window client under
# Xvfb: scripts/screenshots.jsonl plays a whole run from the splash (the
# settings, the menu, the store, a level picked, DesertMode's first level
# fought and won by the scripted player with the mouse, then lost) and
# shoots each screen. Run from anywhere after `make release`.
set -euo pipefail
cd "$(dirname "$0")/.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs/screenshots
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' build/release/apps/rifleman \
  --data-dir "$data" --scene Splash --size 1280x720 --quality 2 --dt 0.0166667 --play scripts/screenshots.jsonl
