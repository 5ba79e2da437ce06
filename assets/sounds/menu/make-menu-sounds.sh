#!/bin/sh
# The menu's button sounds, synthesised with sox: a short click and the
# rising "go" when a mission starts. Run from this folder.
set -e
sox -n -r 22050 -b 16 -c 1 click.wav synth 0.06 sine 1800 fade q 0.002 0.06 0.05 vol 0.5
sox -n -r 22050 -b 16 -c 1 go.wav synth 0.35 sine 300-900 fade q 0.01 0.35 0.15 vol 0.5
