#!/usr/bin/env bash
# Takes each map's start view and wide view in docs/screenshots/map_*.png
# through the driver's offscreen renderer (no display needed):
# scripts/map-screenshots.jsonl. Run after `make release` (or DRIVE=path).
set -euo pipefail
cd "$(dirname "$0")/.."
drive=${DRIVE:-build/release/apps/rifleman-drive}
mkdir -p docs/screenshots
"$drive" --temp-data scripts/map-screenshots.jsonl >/dev/null
