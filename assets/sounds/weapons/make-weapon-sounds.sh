#!/bin/sh
# Placeholder weapon and explosion sounds, made with sox (Debian's sox).
# Run from this folder: sh make-weapon-sounds.sh
set -e
sox -n -r 22050 -c 1 -b 16 gunshot.wav synth 0.18 whitenoise lowpass 3500 fade q 0.002 0.18 0.16 gain -4
sox -n -r 22050 -c 1 -b 16 explosion.wav synth 1.4 brownnoise lowpass 900 fade q 0.01 1.4 1.2 gain -2
sox -n -r 22050 -c 1 -b 16 reload.wav synth 0.3 square 900 trim 0 0.06 fade q 0.001 0.06 0.05 pad 0 0.2 gain -12
sox -n -r 22050 -c 1 -b 16 empty.wav synth 0.04 square 1400 fade q 0.001 0.04 0.03 gain -14
