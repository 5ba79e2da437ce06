#!/usr/bin/env bash
# Placeholder voice lines for the mission briefing and the C4 device's key
# click, made with espeak-ng and sox (both from tools/art/install-tools).
# sox runs repeatable (-R: fixed seeds for its dither and noise), so a
# rebuild gives the same bytes.
# Run by tools/art/voice/make; it rewrites the WAVs in assets/sounds/voice. The art pass
# replaces them with recorded lines under the same names.
set -euo pipefail
cd "${RIFLEMAN_ROOT:-$(dirname "$0")/../../..}/assets/sounds/voice"

# The briefing voice repeats these in order (the instruction controller).
lines=(
  "Command here. Clear the area. Every hostile must go down before the clock runs out."
  "Stay low and use cover. They will not see you until you open fire."
  "Check your compass. Marked points on the map are your objectives."
)
for i in "${!lines[@]}"; do
  espeak-ng -v en-us+m3 -s 150 -p 35 -w "tmp_$i.wav" "${lines[$i]}"
  # Radio voice: band-limited, a little compressed, mono 22.05 kHz 16-bit.
  sox -R "tmp_$i.wav" -r 22050 -c 1 -b 16 "instruction_$i.wav" \
    gain -6 highpass 300 lowpass 3400 compand 0.02,0.2 -60,-60,-30,-15,0,-6 -3 gain -n -3
  rm -f "tmp_$i.wav"
done

# One key press of the C4 device: a short filtered click with a beep.
sox -R -n -r 22050 -c 1 -b 16 type_key.wav \
  synth 0.012 whitenoise synth 0.06 sine 1900 : fade 0 0.07 0.04 gain -n -6
