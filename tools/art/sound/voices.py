"""Makes the spoken lines (assets/sounds/voice/*.ogg) with espeak-ng: the
briefing voice's instructions, processed to sound like a radio (band-passed,
driven a little, a bed of hiss, a squelch at each end), and the partner's
and the riflemen's shouts on alert and on a hit (dry, pushed hard).

Run alone: python3 tools/art/sound/voices.py; needs espeak-ng, python3-numpy,
ffmpeg and vorbis-tools.
"""

import os
import subprocess
import tempfile

import numpy as np

from synth import RATE, band, click, encode, env_ad, fade, noise, read_wav, rng, saturate, silence

INSTRUCTIONS = [
    "Command here. Clear the area. Every hostile must go down before the clock runs out.",
    "Stay low and use cover. They will not see you until you open fire.",
    "Check your compass. Marked points on the map are your objectives.",
]

SHOUTS = {  # file: (voice, speed, pitch, text)
    "partner_alert": ("en-us+m3", 175, 45, "Contact! Enemy ahead!"),
    "partner_hit": ("en-us+m3", 190, 60, "Argh! I'm hit!"),
    "rifleman_alert": ("en+m7", 185, 30, "There! Open fire!"),
    "rifleman_alert_2": ("en+m1", 180, 25, "Over there! Get him!"),
    "rifleman_hit": ("en+m7", 200, 55, "Aaagh!"),
}


def speak(voice, speed, pitch, text):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "v.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", path, text], check=True)
        x, rate = read_wav(path)
    # espeak speaks at 22.05 kHz: up to the game's rate by the FFT.
    n = int(len(x) * RATE / rate)
    spectrum = np.fft.rfft(x)
    y = np.fft.irfft(np.concatenate([spectrum, np.zeros(n // 2 + 1 - len(spectrum))]), n) * (n / len(x))
    return y


def radio(x, name):
    r = rng(name)
    x = band(x, 350, 3200, order=3)
    x = saturate(x / (np.max(np.abs(x)) + 1e-9), 3.0)
    x = band(x, 300, 3400)
    squelch = np.concatenate([click(r, 1800, 0.05, 0.01), silence(0.03)]) * 0.4 + band(noise(r, 0.08), 500, 5000) * env_ad(0.08, 0.005, 0.03) * 0.2
    body = np.concatenate([silence(0.06), x, silence(0.12)])
    body += band(noise(r, len(body) / RATE), 600, 5000) * 0.015
    return fade(np.concatenate([squelch, body, squelch * 0.7]), 0.002, 0.02)


def shout(x):
    x = band(x, 120, 6000)
    return fade(saturate(x / (np.max(np.abs(x)) + 1e-9), 2.5), 0.005, 0.05)


def main():
    for i, line in enumerate(INSTRUCTIONS):
        encode(radio(speak("en-us+m3", 150, 35, line), f"instruction_{i}"), f"sounds/voice/instruction_{i}.ogg", quality=1)
    for name, (voice, speed, pitch, text) in SHOUTS.items():
        encode(shout(speak(voice, speed, pitch, text)), f"sounds/voice/{name}.ogg", quality=2)


if __name__ == "__main__":
    main()
