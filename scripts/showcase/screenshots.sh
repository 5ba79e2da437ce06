#!/usr/bin/env bash
# Takes the characters' and guns' screenshots in docs/screenshots/ with the
# window client under Xvfb: characters.jsonl in the showcase scene (soldiers
# close up), guns.jsonl in DesertMode's first level (the guns in hand, a
# reload, the last kill). Run from anywhere after `make release`.
set -euo pipefail
cd "$(dirname "$0")/../.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs/screenshots
run() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' build/release/apps/rifleman \
    --data-dir "$data" --scene "$1" --size 1280x720 --quality 2 --dt 0.0166667 --play "$2"
}
run scripts/showcase/showcase.scene.json scripts/showcase/characters.jsonl
run DesertMode scripts/showcase/guns.jsonl
