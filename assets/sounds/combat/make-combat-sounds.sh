#!/usr/bin/env bash
# Makes the combat sounds with sox (Debian's sox package, in
# scripts/install-deps): the C4 alarm of the last seconds and the thermal
# view's switch-on and switch-off. Run from anywhere; it rewrites the WAVs
# next to this script.
set -euo pipefail
cd "$(dirname "$0")"
# Alarm: 880 Hz beeps, 0.12 s on and 0.13 s off, for 6 s.
sox -n -r 22050 -c 1 -b 16 beep.wav synth 0.12 square 880 vol 0.35 pad 0 0.13
sox beep.wav c4_alarm.wav repeat 23
rm beep.wav
# Thermal on: a rising sweep; off: a falling one.
sox -n -r 22050 -c 1 -b 16 thermal_on.wav synth 0.25 sine 400:1600 vol 0.4 fade 0.01 0.25 0.05
sox -n -r 22050 -c 1 -b 16 thermal_off.wav synth 0.25 sine 1600:400 vol 0.4 fade 0.01 0.25 0.05
