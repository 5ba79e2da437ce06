#!/usr/bin/env bash
# Takes the effect screenshots in docs/screenshots/ through the driver's
# offscreen renderer (no display needed): scripts/effect-screenshots.jsonl
# for the shot, the impacts and the C4 blast, the grenade between two
# guards, the last-kill bullet in flight and the air shimmering in its wake
# (with and without), then the helicopter's smoke, the brick dust and the
# jungle's foliage. Run after `make release`.
set -euo pipefail
cd "$(dirname "$0")/.."
drive=${DRIVE:-build/release/apps/rifleman-drive}
mkdir -p docs/screenshots
"$drive" --temp-data scripts/effect-screenshots.jsonl >/dev/null
"$drive" --temp-data scripts/effect-screenshots-grenade.jsonl >/dev/null
"$drive" --temp-data scripts/effect-screenshots-bullet.jsonl >/dev/null
"$drive" --temp-data scripts/effect-screenshots-damage.jsonl >/dev/null
