"""Makes every sound effect of the game (assets/sounds/**/*.ogg) from noise
and tones: the six guns' shots, tails and reloads, the dry-fire click,
impacts and footsteps per surface, near-miss whizzes, the grenade, the C4
device, explosions near and far, the helicopter's rotor loop, the thermal
switch, the UI's clicks and the counter's coin ticks.

Run alone: python3 tools/art/sound/sounds.py [NAME...] (names filter the
clips by substring); needs python3-numpy, ffmpeg and vorbis-tools.
"""

import sys

import numpy as np

from synth import (RATE, band, click, convolve, encode, env_ad, fade, mix, noise, peak_eq, reverb, rng, saturate, silence,
                   sine, t)


# ---- guns ------------------------------------------------------------------
# Each shot: a crack (broadband noise, very short), a body (a low tone that
# drops in pitch) and the gun's own colour; each tail: the shot's echo off
# the world, low-passed noise with a slapback. The parameters make each
# recognisable: the pistol dry and bright, the SMG short and light, the
# rifle a solid mid bark, the shotgun a deep boom then its pump, the sniper
# a hard crack with a long tail, the machine gun a heavy low thump.
GUNS = {
    #          crack len, crack band, body Hz, body decay, body level, shot len, tail s, tail hi Hz
    "pistol": (0.030, (1800, 9000), 210, 0.030, 0.6, 0.30, 0.7, 3500),
    "smg": (0.020, (1500, 8000), 260, 0.022, 0.45, 0.16, 0.5, 3000),
    "rifle": (0.045, (700, 6000), 140, 0.050, 0.9, 0.35, 1.0, 2600),
    "shotgun": (0.070, (250, 4000), 85, 0.090, 1.3, 0.50, 1.3, 1800),
    "sniper": (0.050, (1200, 12000), 120, 0.060, 0.8, 0.45, 2.0, 2200),
    "mg": (0.050, (400, 4500), 75, 0.080, 1.4, 0.30, 1.2, 1600),
}

RELOAD = {  # the weapon's reload time; the clicks fall inside it
    "pistol": 1.4, "smg": 1.8, "rifle": 2.2, "shotgun": 2.8, "sniper": 3.0, "mg": 4.0,
}


def gun_shot(name):
    crack_len, (lo, hi), body_hz, body_decay, body_level, length, _, _ = GUNS[name]
    r = rng("shot_" + name)
    n = silence(length)
    crack = band(noise(r, length), lo, hi) * env_ad(length, 0.0005, crack_len / 3)
    drop = body_hz * (1 + 1.5 * np.exp(-t(length) / 0.01))
    body = sine(drop, length) * env_ad(length, 0.001, body_decay) * body_level
    grit = band(noise(r, length), 150, 1500) * env_ad(length, 0.001, body_decay * 1.5) * 0.4
    x = saturate(crack + body + grit + n, 1.8)
    if name == "shotgun":  # the pump: slide back, slide forward
        pump = mix((0.0, band(noise(r, 0.05), 800, 5000) * env_ad(0.05, 0.002, 0.012)),
                   (0.02, sine(450, 0.04) * env_ad(0.04, 0.001, 0.01) * 0.4),
                   (0.16, band(noise(r, 0.05), 1000, 6000) * env_ad(0.05, 0.001, 0.008)),
                   (0.17, click(r, 2500, 0.03, 0.006)))
        x = mix((0, x), (0.42, pump * 0.35))
    if name == "sniper":  # a supersonic snap before the report
        x = mix((0, band(noise(r, 0.01), 3000, 14000) * env_ad(0.01, 0.0002, 0.002) * 1.5), (0.004, x))
    return fade(x, 0.0005, 0.03)


def gun_tail(name):
    _, _, _, _, _, _, seconds, hi = GUNS[name]
    r = rng("tail_" + name)
    burst = band(noise(r, 0.02), 200, hi) * env_ad(0.02, 0.001, 0.006)
    # A first echo off a near wall, then the rolling decay off the far ones.
    slap = mix((0.06, burst * 0.7), (0.13, burst * 0.4), (0.21, burst * 0.25))
    roll = band(noise(r, seconds), 80, hi) * env_ad(seconds, 0.03, seconds / 4) * 0.35
    roll *= 1 + 0.3 * sine(3.1, seconds)
    return fade(mix((0, slap), (0.02, roll)), 0.005, 0.2)


def reload_clip(name):
    r = rng("reload_" + name)
    total = RELOAD[name]
    metal = lambda f, dur=0.06: (click(r, f, dur, dur / 6) + 0.3 * sine(f * 0.31, dur) * env_ad(dur, 0.0005, dur / 5))
    cloth = lambda dur: band(noise(r, dur), 300, 2500) * env_ad(dur, dur / 3, dur / 3) * 0.15
    if name == "shotgun":  # shells pushed in one by one, then the pump
        parts = [(0.2 + 0.45 * i, metal(1800 + 100 * i, 0.05) * 0.8) for i in range(4)]
        parts += [(0.15 + 0.45 * i, cloth(0.2)) for i in range(4)]
        parts += [(total - 0.7, band(noise(r, 0.06), 800, 5000) * env_ad(0.06, 0.002, 0.015)),
                  (total - 0.5, metal(2200, 0.06))]
    elif name == "mg":  # cover up, belt out, belt in, cover shut, charging handle
        parts = [(0.3, metal(1400)), (0.9, cloth(0.5)), (1.6, band(noise(r, 0.4), 1500, 7000) * env_ad(0.4, 0.05, 0.08) * 0.3),
                 (2.4, metal(1200, 0.08)), (3.0, metal(900, 0.1) * 1.2), (3.5, metal(1600)), (3.6, metal(2000))]
    else:  # magazine out, in, slide or bolt
        out_at, in_at = 0.25 * total, 0.55 * total
        parts = [(out_at, metal(2400)), (out_at + 0.1, cloth(0.3)), (in_at, metal(1700, 0.07) * 1.1),
                 (in_at + 0.03, metal(2800, 0.04) * 0.6), (total - 0.35, metal(2000)), (total - 0.25, metal(2600) * 0.8)]
    x = mix(*parts, (total, silence(0.05)))
    return fade(reverb(x, r, 0.3, 0.05, 0.15, 300, 8000)[:int((total + 0.05) * RATE)], 0.001, 0.05)


# ---- impacts, steps, whizzes -------------------------------------------------
SURFACES = {  # band of the hit, ring (Hz, decay) or none, debris
    "sand": ((150, 2500), None, 0.25),
    "stone": ((600, 9000), (2100, 0.01), 0.5),
    "metal": ((1000, 12000), (3300, 0.12), 0.1),
    "wood": ((200, 4000), (700, 0.03), 0.2),
    "grass": ((200, 3000), None, 0.15),
    "flesh": ((80, 1200), (120, 0.03), 0.0),
}


def impact(surface, variant=0):
    (lo, hi), ring, debris = SURFACES[surface]
    r = rng(f"impact_{surface}_{variant}")
    length = 0.35
    x = band(noise(r, length), lo, hi) * env_ad(length, 0.0005, 0.02 if surface != "sand" else 0.04)
    if ring:
        f, d = ring
        x += 0.5 * sine(f * (1 + 0.05 * variant), length) * env_ad(length, 0.0005, d)
        x += 0.2 * sine(f * 2.76, length) * env_ad(length, 0.0005, d * 0.6)
    if debris:
        grains = np.zeros(len(x))
        for k in range(12):
            at = int(r.uniform(0.02, 0.25) * RATE)
            g = band(noise(r, 0.01), lo * 2, hi) * env_ad(0.01, 0.0003, 0.002) * r.uniform(0.1, 0.4)
            grains[at:at + len(g)] += g[:len(grains) - at]
        x += grains * debris
    return fade(x, 0.0003, 0.05)


def footstep(surface, variant):
    r = rng(f"step_{surface}_{variant}")
    length = 0.25
    heel = {"sand": band(noise(r, length), 100, 2500) * env_ad(length, 0.01, 0.04),
            "stone": band(noise(r, length), 300, 6000) * env_ad(length, 0.002, 0.02),
            "grass": band(noise(r, length), 500, 7000) * env_ad(length, 0.02, 0.05) * (0.6 + 0.4 * r.random(int(length * RATE))),
            "metal": band(noise(r, length), 400, 8000) * env_ad(length, 0.001, 0.015)
            + 0.3 * sine(620 + 40 * variant, length) * env_ad(length, 0.001, 0.08)}[surface]
    thud = sine(90 + 10 * variant, length) * env_ad(length, 0.003, 0.02) * 0.5
    return fade(heel + thud, 0.001, 0.04)


def whiz(variant):
    r = rng(f"whiz_{variant}")
    length = 0.35
    x = t(length)
    centre = 3500 * np.exp(-((x - 0.12) / 0.08) ** 2) + 1200  # up as it nears, down as it goes
    s = np.zeros(len(x))
    for k, f in enumerate([centre, centre * 1.5]):
        s += sine(f, length) * (0.5 if k else 1.0)
    body = band(noise(r, length), 1500, 9000) * 0.6 + s * 0.4
    level = np.exp(-((x - 0.12) / (0.05 + 0.02 * variant)) ** 2)
    return fade(body * level, 0.005, 0.05)


# ---- explosives, devices, vehicles -------------------------------------------
def explosion(far=False):
    r = rng("explosion_far" if far else "explosion_near")
    length = 3.5 if far else 3.0
    crack = band(noise(r, length), 200, 8000) * env_ad(length, 0.001, 0.05)
    boom = sine(45 * (1 + 1.2 * np.exp(-t(length) / 0.05)), length) * env_ad(length, 0.002, 0.35) * 1.4
    rumble = band(noise(r, length), 30, 600) * env_ad(length, 0.02, 0.7) * 1.2
    debris = np.zeros(int(length * RATE))
    for k in range(40):
        at = int(r.uniform(0.2, 1.8) * RATE)
        g = band(noise(r, 0.03), 600, 6000) * env_ad(0.03, 0.001, 0.006) * r.uniform(0.05, 0.3)
        debris[at:at + len(g)] += g
    x = saturate(crack + boom + rumble + debris, 1.5)
    if far:  # the high end lost in the air, the sound late and rolling
        x = band(x, 25, 900)
        x = reverb(x, r, 2.5, 0.8, 0.5, 40, 900, 0.05)[:int(length * RATE)]
        x = np.concatenate([silence(0.15), x])[:int(length * RATE)]
    else:
        x = reverb(x, r, 1.5, 0.4, 0.25, 60, 4000)[:int(length * RATE)]
    return fade(x, 0.001, 0.4)


def grenade_pin():
    r = rng("grenade_pin")
    ping = sine(3900, 0.3) * env_ad(0.3, 0.0005, 0.05) * 0.4 + sine(6100, 0.3) * env_ad(0.3, 0.0005, 0.03) * 0.2
    return fade(mix((0, click(r, 2800, 0.03, 0.004)), (0.06, ping), (0.25, click(r, 1800, 0.04, 0.008) * 0.8)), 0.0005, 0.05)


def grenade_bounce():
    r = rng("grenade_bounce")
    hit = lambda k: band(noise(r, 0.08), 300, 5000) * env_ad(0.08, 0.0005, 0.01) + \
        0.4 * sine(900 + 120 * k, 0.08) * env_ad(0.08, 0.0005, 0.02)
    return fade(mix((0, hit(0)), (0.28, hit(1) * 0.6), (0.45, hit(2) * 0.35), (0.55, hit(3) * 0.2)), 0.0005, 0.05)


def c4_key():
    r = rng("c4_key")
    beep = sine(2300, 0.07) * env_ad(0.07, 0.002, 0.04) * 0.6
    return fade(mix((0, click(r, 3500, 0.015, 0.002) * 0.5), (0.005, beep)), 0.0005, 0.01)


def c4_alarm():
    # A one-second loop: two sharp beeps (the device counting down).
    x = np.zeros(RATE)
    beep = np.sign(sine(2900, 0.12)) * 0.3 * env_ad(0.12, 0.002, 0.2)
    beep = band(beep, 400, 9000)
    for at in (0.0, 0.5):
        i = int(at * RATE)
        x[i:i + len(beep)] += beep
    return x


def rotor_loop():
    # Two seconds that loop without a seam: blade slaps at 11 Hz (a whole
    # number of them in the loop), the turbine's whine and the wash.
    r = rng("rotor")
    seconds = 2.0
    x = t(seconds)
    slaps = np.zeros(len(x))
    period = int(RATE / 11)
    for k in range(22):
        s = band(noise(r, 0.05), 60, 900) * env_ad(0.05, 0.003, 0.012)
        i = (k * RATE * 2) // 22
        slaps[i:i + len(s)] += s[:len(slaps) - i]
    thump = sine(np.full(len(x), 44.0), seconds) * (0.5 + 0.5 * np.cos(2 * np.pi * 11 * x)) ** 4 * 0.6
    whine = (sine(np.full(len(x), 1510.0), seconds) * 0.05 + sine(np.full(len(x), 2260.0), seconds) * 0.02)
    wash = np.fft.irfft(np.fft.rfft(noise(r, seconds)) * (1 / np.sqrt(1 + (np.fft.rfftfreq(len(x), 1 / RATE) / 400) ** 2)), len(x)) * 0.15
    return slaps * 1.2 + thump + whine + wash  # noise filtered circularly: the loop has no seam


def thermal(on):
    f0, f1 = (600, 2400) if on else (2400, 500)
    x = t(0.35)
    f = f0 * (f1 / f0) ** (x / 0.35)
    return fade(sine(f, 0.35) * 0.3 * env_ad(0.35, 0.01, 0.15) + sine(f * 2, 0.35) * 0.1 * env_ad(0.35, 0.01, 0.1), 0.002, 0.05)


# ---- UI ----------------------------------------------------------------------
def ui_click():
    r = rng("ui_click")
    return fade(click(r, 2200, 0.04, 0.005) * 0.7 + sine(1200, 0.04) * env_ad(0.04, 0.0005, 0.008) * 0.3, 0.0003, 0.01)


def ui_go():
    x = t(0.5)
    tone = sum(sine(f, 0.5) * env_ad(0.5, 0.005, 0.15) * a for f, a in [(523.25, 0.5), (659.25, 0.35), (783.99, 0.3)])
    return fade(mix((0, tone * 0.6), (0.09, sine(1046.5, 0.4) * env_ad(0.4, 0.005, 0.12) * 0.4)), 0.001, 0.05)


def coin_tick():
    # One loop of the counter: three bright ticks of a coin.
    x = np.zeros(int(0.24 * RATE))
    for k, at in enumerate((0.0, 0.08, 0.16)):
        tick = (sine(2637 + 80 * k, 0.07) * 0.5 + sine(3951, 0.07) * 0.25) * env_ad(0.07, 0.0005, 0.018)
        i = int(at * RATE)
        x[i:i + len(tick)] += tick
    return x


def type_key():
    r = rng("type_key")
    return fade(click(r, 4000, 0.03, 0.003) + band(noise(r, 0.03), 1500, 6000) * env_ad(0.03, 0.0003, 0.004) * 0.5, 0.0002, 0.01)


def clips():
    out = {}
    for g in GUNS:
        out[f"sounds/weapons/{g}_shot.ogg"] = lambda g=g: gun_shot(g)
        out[f"sounds/weapons/{g}_tail.ogg"] = lambda g=g: gun_tail(g)
        out[f"sounds/weapons/{g}_reload.ogg"] = lambda g=g: reload_clip(g)
    out["sounds/weapons/dry_fire.ogg"] = lambda: fade(click(rng("dry"), 1900, 0.06, 0.01) + click(rng("dry2"), 3100, 0.06, 0.004) * 0.5)
    for s in SURFACES:
        out[f"sounds/impacts/{s}.ogg"] = lambda s=s: impact(s)
    for s in ("sand", "stone", "grass", "metal"):
        for v in (0, 1):
            out[f"sounds/steps/{s}_{v}.ogg"] = lambda s=s, v=v: footstep(s, v)
    for v in (0, 1):
        out[f"sounds/impacts/whiz_{v}.ogg"] = lambda v=v: whiz(v)
    out["sounds/combat/explosion_near.ogg"] = lambda: explosion(False)
    out["sounds/combat/explosion_far.ogg"] = lambda: explosion(True)
    out["sounds/combat/grenade_pin.ogg"] = grenade_pin
    out["sounds/combat/grenade_bounce.ogg"] = grenade_bounce
    out["sounds/combat/c4_key.ogg"] = c4_key
    out["sounds/combat/c4_alarm.ogg"] = c4_alarm
    out["sounds/combat/rotor_loop.ogg"] = rotor_loop
    out["sounds/combat/thermal_on.ogg"] = lambda: thermal(True)
    out["sounds/combat/thermal_off.ogg"] = lambda: thermal(False)
    out["sounds/ui/click.ogg"] = ui_click
    out["sounds/ui/go.ogg"] = ui_go
    out["sounds/ui/coins.ogg"] = coin_tick
    out["sounds/ui/type_key.ogg"] = type_key
    return out


def main(filters):
    for rel, make in clips().items():
        if filters and not any(f in rel for f in filters):
            continue
        encode(make(), rel, quality=3)


if __name__ == "__main__":
    main(sys.argv[1:])
