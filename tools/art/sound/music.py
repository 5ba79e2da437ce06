"""Composes the game's music as MIDI and renders it with fluidsynth and the
General MIDI sound font of Debian's fluid-soundfont-gm (FluidR3_GM, MIT
licence): the menu loop and, per map, a tense background loop (with the
map's wind and far-off fighting mixed in) and the action loop that replaces
it at the first shot. Each loop is seamless: the notes repeat with the loop
and the reverb tail past its end is folded back onto its start.

Run alone: python3 tools/art/sound/music.py [NAME...]; needs fluidsynth,
fluid-soundfont-gm, python3-numpy, ffmpeg and vorbis-tools.
"""

import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

from synth import RATE, band, encode, env_ad, noise, read_wav, rng, silence

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS = 480  # per beat
DRUMS = 9    # MIDI channel 10


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Song:
    """Notes as (beat, channel, key, beats, velocity); programs per channel."""

    def __init__(self, bpm):
        self.bpm = bpm
        self.notes = []
        self.programs = {}
        self.volumes = {}

    def program(self, ch, prog, volume=100):
        self.programs[ch] = prog
        self.volumes[ch] = volume

    def note(self, beat, ch, key, beats, vel=90):
        self.notes.append((beat, ch, key, beats, vel))

    def midi(self):
        events = []
        for ch, prog in self.programs.items():
            events.append((0, bytes([0xC0 | ch, prog])))
            events.append((0, bytes([0xB0 | ch, 7, self.volumes[ch]])))
        for beat, ch, key, beats, vel in self.notes:
            on = int(round(beat * TICKS))
            events.append((on, bytes([0x90 | ch, key, vel])))
            events.append((on + max(1, int(round(beats * TICKS))) - 1, bytes([0x80 | ch, key, 0])))
        events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))
        track = b"\x00\xFF\x51\x03" + struct.pack(">I", int(60_000_000 / self.bpm))[1:]
        now = 0
        for at, data in events:
            track += vlq(at - now) + data
            now = at
        track += b"\x00\xFF\x2F\x00"
        return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + track


def render(song, beats):
    """The song's first `beats` beats as a seamless stereo loop."""
    loop = beats * 60.0 / song.bpm
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "s.mid"), os.path.join(tmp, "s.wav")
        with open(mid, "wb") as f:
            f.write(song.midi())
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-O", "s16", "-F", wav, SOUNDFONT, mid],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x, _ = read_wav(wav)
    n = int(round(loop * RATE))
    if len(x) < n:
        x = np.concatenate([x, np.zeros((n - len(x), 2))])
    tail = x[n:]
    out = x[:n].copy()
    out[:len(tail)] += tail[:n]
    return out


# Chords as scale degrees of a minor key (root MIDI note), one per bar.
def triad(root, degree):
    minor = [0, 2, 3, 5, 7, 8, 10]
    return [root + minor[(degree + k) % 7] + 12 * ((degree + k) // 7) for k in (0, 2, 4)]


def menu():
    s = Song(96)
    s.program(0, 48, 90)   # strings
    s.program(1, 60, 100)  # french horn: the theme
    s.program(2, 47, 110)  # timpani
    s.program(3, 33, 95)   # bass
    s.program(4, 46, 70)   # harp
    root = 57  # A minor
    prog = [0, 5, 2, 6, 0, 5, 6, 4] * 4
    theme = [(0, 0, 2), (2, 2, 1), (3, 4, 1), (4, 3, 3), (7, 2, 1), (8, 0, 2), (10, 1, 1), (11, 2, 1), (12, 4, 4)]
    minor = [0, 2, 3, 5, 7, 8, 10, 12, 14]
    for bar, deg in enumerate(prog):
        b = bar * 4
        for k in triad(root - 12, deg):
            s.note(b, 0, k, 4, 70)
        s.note(b, 3, root - 24 + minor[deg % 7], 2, 90)
        s.note(b + 2, 3, root - 24 + minor[deg % 7], 2, 80)
        if bar % 2 == 0:
            s.note(b, 2, 45 if deg in (0, 5) else 40, 1, 90)
        for i, k in enumerate(triad(root, deg)):
            s.note(b + i * 0.5 + 2, 4, k + 12, 1, 60)
    for phrase in (8, 24):  # the horn theme twice, over bars 8-15 and 24-31
        for beat, deg, beats in theme:
            s.note(phrase * 4 + beat, 1, root + minor[deg], beats, 95)
            s.note(phrase * 4 + 16 + beat, 1, root + minor[deg] - (2 if deg == 4 else 0), beats, 90)
    return render(s, 32 * 4)


def mission(kind, root, lead, pluck, action):
    s = Song(112 if action else 84)
    s.program(0, 49, 80)  # string pad
    s.program(1, pluck, 85)
    s.program(2, 33, 90)
    s.program(3, lead, 85)
    prog = [0, 0, 5, 4, 0, 3, 5, 4] * 3
    minor = [0, 2, 3, 5, 7, 8, 10]
    for bar, deg in enumerate(prog):
        b = bar * 4
        for k in triad(root - 12, deg):
            s.note(b, 0, k, 4, 55 if not action else 65)
        bass = root - 24 + minor[deg % 7]
        if action:
            for e in range(8):  # driving eighths
                s.note(b + e * 0.5, 2, bass, 0.45, 100 if e % 4 == 0 else 80)
                s.note(b + e * 0.5, 1, triad(root, deg)[e % 3] + (12 if e % 4 == 3 else 0), 0.3, 70)
            s.note(b, DRUMS, 36, 0.5, 110)
            s.note(b + 1.5, DRUMS, 36, 0.5, 90)
            s.note(b + 2, DRUMS, 36, 0.5, 110)
            s.note(b + 1, DRUMS, 38, 0.5, 100)
            s.note(b + 3, DRUMS, 38, 0.5, 105)
            for e in range(8):
                s.note(b + e * 0.5, DRUMS, 42, 0.25, 60 + 20 * (e % 2 == 0))
            if bar % 4 == 3:
                s.note(b + 3.5, DRUMS, 49, 1, 100)
            if bar % 8 in (4, 5, 6):
                s.note(b, 3, root + minor[(deg + 4) % 7], 2, 90)
                s.note(b + 2, 3, root + minor[(deg + 2) % 7], 2, 85)
        else:
            s.note(b, 2, bass, 4, 70)
            if bar % 2 == 1:
                for i, k in enumerate(triad(root, deg)):
                    s.note(b + i * 0.75, 1, k, 1, 55)
            if bar % 8 == 6:
                s.note(b, 3, root + 7, 3, 60)
                s.note(b + 3, 3, root + 3, 1, 55)
            if bar % 4 == 0:
                s.note(b, DRUMS, 41, 1, 60)  # a low tom, far off
    music = render(s, len(prog) * 4)
    if action:
        return music
    # The map's air under the calm loop: wind, and now and then far-off
    # shots and a distant blast (circular, so the loop has no seam).
    r = rng("air_" + kind)
    n = len(music)
    spectrum = np.fft.rfft(noise(r, n / RATE))
    f = np.fft.rfftfreq(n, 1 / RATE)
    wind = np.fft.irfft(spectrum / np.sqrt(1 + (f / (300 if kind == "desert" else 1500)) ** 2) / np.sqrt(1 + (40 / np.maximum(f, 1)) ** 4), n)
    wind *= 1 + 0.5 * np.sin(2 * np.pi * np.arange(n) / n * 7)
    wind /= np.max(np.abs(wind)) + 1e-9
    far = np.zeros(n)
    for k in range(14):
        at = int(r.uniform(0, n / RATE - 0.5) * RATE)
        burst = band(noise(r, 0.4), 80, 900) * env_ad(0.4, 0.002, 0.06) * r.uniform(0.1, 0.3)
        for j in range(int(r.integers(1, 4))):
            i = (at + j * int(0.12 * RATE)) % n
            seg = burst[:n - i]
            far[i:i + len(seg)] += seg
    m = np.max(np.abs(music)) + 1e-9
    air = (wind * 0.12 + far)[:, None]
    return music / m * 0.8 + air * 0.8


def tracks():
    return {
        "music/menu.ogg": menu,
        "music/desert_calm.ogg": lambda: mission("desert", 50, 71, 105, False),   # D minor, clarinet, banjo-like pluck
        "music/desert_action.ogg": lambda: mission("desert", 50, 61, 45, True),   # brass, pizzicato
        "music/jungle_calm.ogg": lambda: mission("jungle", 52, 75, 12, False),    # E minor, pan flute, marimba
        "music/jungle_action.ogg": lambda: mission("jungle", 52, 61, 12, True),
    }


def main(filters):
    for rel, make in tracks().items():
        if filters and not any(f in rel for f in filters):
            continue
        encode(make(), rel, quality=1)


if __name__ == "__main__":
    main(sys.argv[1:])
