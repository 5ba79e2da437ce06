#!/usr/bin/env bash
# Records a mission's sound and draws its spectrogram, for reviewers:
# docs/screenshots/mission_audio.ogg and docs/screenshots/mission_audio.png.
# The headless client plays scripts/record-mission-audio.jsonl (no window, no
# sound card): the mix of every frame is captured as a device would hear
# it, written as a WAV, encoded with oggenc and drawn by sox. Needs sox and
# vorbis-tools (tools/art/install-tools).
set -euo pipefail
cd "$(dirname "$0")/.."
make release >/dev/null
mkdir -p build
env -u DISPLAY -u WAYLAND_DISPLAY build/release/apps/rifleman --headless scripts/record-mission-audio.jsonl
oggenc -Q -q 3 --serial 24 -o docs/screenshots/mission_audio.ogg build/mission_audio.wav
sox build/mission_audio.wav -n remix 1,2 spectrogram -x 1600 -y 400 -z 90 \
  -t "DesertMode, level 1: the mix as heard (left and right summed)" -o docs/screenshots/mission_audio.png
sox build/mission_audio.wav -n stats 2>&1 | grep -E 'Pk lev dB|RMS lev dB|Length' || true
