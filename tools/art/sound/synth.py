"""Shared helpers of the sound scripts: a small synthesiser on numpy arrays
(noise, tones, envelopes, filters in the frequency domain, convolution
reverb), loudness measured with ffmpeg's ebur128 filter (ITU-R BS.1770), and
the way out: normalised, written as 16-bit WAV and encoded to Ogg Vorbis by
oggenc with a serial number taken from the file name, so every run writes
the same bytes.

Every clip is normalised to TARGET_LUFS integrated loudness, or lower where
its peak would pass PEAK_DBFS; the mix's order (gunshots loudest, clicks
quietest) comes from the sources' volumes in the scenes.
"""

import os
import re
import subprocess
import tempfile
import wave
import zlib

import numpy as np

RATE = 44100
TARGET_LUFS = -20.0
PEAK_DBFS = -1.0
ROOT = os.environ.get("RIFLEMAN_ROOT", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..")))


def rng(name):
    return np.random.default_rng(zlib.crc32(name.encode()))


def t(seconds, rate=RATE):
    return np.arange(int(seconds * rate)) / rate


def silence(seconds):
    return np.zeros(int(seconds * RATE))


def noise(r, seconds):
    return r.standard_normal(int(seconds * RATE))


def sine(freq, seconds, phase=0.0):
    """A tone; freq may be an array (a sweep) as long as the tone."""
    n = int(seconds * RATE)
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return np.sin(phase + 2 * np.pi * np.cumsum(f) / RATE)


def env_ad(seconds, attack, decay, curve=1.0):
    """Linear attack to 1, exponential decay with time constant `decay`."""
    x = t(seconds)
    a = np.clip(x / max(attack, 1e-6), 0, 1)
    d = np.exp(-np.maximum(x - attack, 0) / decay) ** curve
    return a * d


def fade(x, fade_in=0.002, fade_out=0.01):
    x = x.copy()
    i, o = int(fade_in * RATE), int(fade_out * RATE)
    if i:
        x[:i] *= np.linspace(0, 1, i)
    if o:
        x[-o:] *= np.linspace(1, 0, o)
    return x


def band(x, lo=None, hi=None, order=2):
    """Band-pass in the frequency domain with Butterworth-like slopes."""
    n = len(x)
    spectrum = np.fft.rfft(x, n)
    f = np.fft.rfftfreq(n, 1 / RATE)
    g = np.ones_like(f)
    if lo:
        g *= 1 / np.sqrt(1 + (lo / np.maximum(f, 1e-3)) ** (2 * order))
    if hi:
        g *= 1 / np.sqrt(1 + (f / hi) ** (2 * order))
    return np.fft.irfft(spectrum * g, n)


def peak_eq(x, freq, gain_db, width=0.5):
    """A bell boost or cut around `freq` (width in octaves)."""
    n = len(x)
    spectrum = np.fft.rfft(x, n)
    f = np.maximum(np.fft.rfftfreq(n, 1 / RATE), 1e-3)
    octaves = np.log2(f / freq)
    g = 10 ** (gain_db / 20 * np.exp(-0.5 * (octaves / width) ** 2))
    return np.fft.irfft(spectrum * g, n)


def convolve(x, ir):
    n = len(x) + len(ir) - 1
    size = 1 << (n - 1).bit_length()
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)
    return y[:n]


def reverb(x, r, seconds=1.2, decay=0.3, mix=0.3, lo=200, hi=6000, predelay=0.01):
    """A tail: x convolved with filtered, exponentially decaying noise."""
    ir = band(noise(r, seconds) * env_ad(seconds, 0.002, decay), lo, hi)
    ir = np.concatenate([silence(predelay), ir])
    ir /= np.sqrt(np.sum(ir ** 2)) + 1e-12
    wet = convolve(x, ir)
    dry = np.concatenate([x, np.zeros(len(wet) - len(x))])
    return dry * (1 - mix) + wet * mix


def mix(*parts):
    """Sums (offset_seconds, signal) pairs into one signal."""
    n = max(int(o * RATE) + len(s) for o, s in parts)
    out = np.zeros(n)
    for o, s in parts:
        i = int(o * RATE)
        out[i:i + len(s)] += s
    return out


def saturate(x, drive=2.0):
    return np.tanh(x * drive) / np.tanh(drive)


def click(r, freq=3000, seconds=0.012, decay=0.002):
    return band(noise(r, seconds), freq * 0.5, freq * 2) * env_ad(seconds, 0.0003, decay) + \
        0.5 * sine(freq * 0.7, seconds) * env_ad(seconds, 0.0002, decay)


def write_wav(path, x, rate=RATE):
    x = np.asarray(x)
    channels = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        x = np.frombuffer(w.readframes(n), dtype="<i2").astype(float) / 32768
    return (x.reshape(-1, ch) if ch > 1 else x), rate


def loudness(path):
    """Integrated loudness in LUFS by ffmpeg's ebur128 filter; the clip is
    padded with a second of silence so clips shorter than one 400 ms block
    are measured too (silence falls under the absolute gate)."""
    out = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "apad=pad_dur=1,ebur128",
                          "-f", "null", "-"], capture_output=True, text=True, check=True).stderr
    m = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", out)
    return float(m[-1]) if m and m[-1] != "-inf" else -70.0


def encode(x, rel, quality=3, rate=RATE, target=TARGET_LUFS):
    """Normalises x (mono or frames x 2) and writes assets/<rel> as Ogg."""
    x = np.asarray(x, dtype=float)
    x = x / (np.max(np.abs(x)) + 1e-12) * 0.5
    out = os.path.join(ROOT, "assets", rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        write_wav(raw, x, rate)
        gain_db = target - loudness(raw)
        peak_db = 20 * np.log10(np.max(np.abs(x)) + 1e-12)
        gain_db = min(gain_db, PEAK_DBFS - 0.5 - peak_db)  # Vorbis overshoots a little: half a dB spare
        y = x * 10 ** (gain_db / 20)
        final = os.path.join(tmp, "final.wav")
        write_wav(final, y, rate)
        serial = zlib.crc32(rel.encode()) & 0x7FFFFFFF
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", out, final], check=True)
        measured = loudness(final)
    print(f"  {rel}: {len(y) / rate:.2f} s, {measured:.1f} LUFS, peak {peak_db + gain_db:.1f} dBFS")
    return out
