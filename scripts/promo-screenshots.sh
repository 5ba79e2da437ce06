#!/usr/bin/env bash
# Takes docs/screenshots/promo_window.png, more_apps.png and native_promo.png: starts the
# sample catalogue (tools/promo/serve-sample-catalogue.py on 127.0.0.1:8765,
# the address the menu scene asks), opens the menu in the window client
# under Xvfb on a fresh data folder from the splash, and plays scripts/promo-screenshots.jsonl.
# Run from anywhere after `make release`.
set -euo pipefail
cd "$(dirname "$0")/.."
data=$(mktemp -d)
python3 tools/promo/serve-sample-catalogue.py --port 8765 &
server=$!
trap 'kill "$server"; rm -rf "$data"' EXIT
sleep 0.5
mkdir -p docs/screenshots
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' build/release/apps/rifleman \
  --data-dir "$data" --scene Splash --size 1280x720 --quality 2 --dt 0.0166667 --play scripts/promo-screenshots.jsonl
