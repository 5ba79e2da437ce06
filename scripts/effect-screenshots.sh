#!/usr/bin/env bash
# Takes the effect screenshots in docs/screenshots/ through the driver's
# offscreen renderer (no display needed): scripts/effect-screenshots.jsonl
# for the shot, the impact and the C4 blast, the grenade in the arena, then
# the last-kill bullet in flight on DesertMode's first level. Run after `make release`.
set -euo pipefail
cd "$(dirname "$0")/.."
drive=${DRIVE:-build/release/apps/rifleman-drive}
mkdir -p docs/screenshots
"$drive" --temp-data scripts/effect-screenshots.jsonl >/dev/null
"$drive" --temp-data scripts/effect-screenshots-grenade.jsonl >/dev/null
"$drive" --temp-data scripts/effect-screenshots-bullet.jsonl >/dev/null
"$drive" --temp-data scripts/effect-screenshots-damage.jsonl >/dev/null
