#!/usr/bin/env bash
# Retakes the store's 3D gun (shown and turned), the guns in hand, the
# reload and the soldiers close up in docs/screenshots/ with the driver's
# offscreen renderer (surfaceless EGL, no display; High, 1280x720). Run from
# anywhere after `make release` (or with DRIVE=build/debug/apps/rifleman-drive).
set -euo pipefail
cd "$(dirname "$0")/../.."
drive="${DRIVE:-build/release/apps/rifleman-drive}"
mkdir -p docs/screenshots
for s in offscreen_store offscreen_guns offscreen_characters; do
  "$drive" --temp-data --check "scripts/showcase/$s.jsonl" >/dev/null
done
