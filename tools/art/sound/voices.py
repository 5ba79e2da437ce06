"""Makes the spoken lines (assets/sounds/voice/**/*.ogg) with espeak-ng: the
briefing voice's instructions in the game's six languages (English in
sounds/voice/, the others in sounds/voice/<language>/), processed to sound
like a radio (band-passed, driven a little, a bed of hiss, a squelch at each
end), and the partner's and the riflemen's shouts on alert, on a hit, at
death and their taunts (dry, pushed hard).

Run alone: python3 tools/art/sound/voices.py [NAME...] (names filter the
clips by substring of their path); needs espeak-ng, python3-numpy, ffmpeg
and vorbis-tools.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

from synth import RATE, band, click, encode, env_ad, fade, noise, read_wav, rng, saturate, silence

INSTRUCTIONS = [
    "Command here. Clear the area. Every hostile must go down before the clock runs out.",
    "Stay low and use cover. They will not see you until you open fire.",
    "Check your compass. Marked points on the map are your objectives.",
]

# The same three lines in the other languages, each in espeak-ng's voice for
# it (Mandarin through the voice that reads the characters as pinyin, not as
# English letters; Japanese in kana, which espeak-ng reads, where it spells
# kanji out).
TRANSLATIONS = {  # folder: (voice, speed, lines)
    "chinese": ("cmn-latn-pinyin+m3", 150, [
        "指挥部呼叫。清理该区域。时间结束前消灭所有敌人。",
        "保持低姿态，利用掩体。你开火之前，他们不会发现你。",
        "查看指南针。地图上标记的地点就是你的目标。",
    ]),
    "japanese": ("ja+m3", 150, [
        "こちら しれいぶ。 ちいきを せいあつせよ。 じかんぎれまでに てきを すべて たおせ。",
        "みを ひくくして ものかげを つかえ。 はっぽうするまで てきには みつからない。",
        "コンパスを かくにんせよ。 ちずの しるしが もくひょうだ。",
    ]),
    "korean": ("ko+m3", 150, [
        "여기는 본부. 구역을 소탕하라. 시간이 끝나기 전에 적을 모두 쓰러뜨려라.",
        "자세를 낮추고 엄폐물을 이용하라. 발포하기 전에는 적이 너를 보지 못한다.",
        "나침반을 확인하라. 지도에 표시된 지점이 목표다.",
    ]),
    "spanish": ("es+m3", 150, [
        "Aquí el mando. Despeje la zona. Todos los hostiles deben caer antes de que se acabe el tiempo.",
        "Manténgase agachado y use las coberturas. No le verán hasta que abra fuego.",
        "Revise su brújula. Los puntos marcados en el mapa son sus objetivos.",
    ]),
    "french": ("fr-fr+m3", 150, [
        "Ici le commandement. Nettoyez la zone. Tous les hostiles doivent tomber avant la fin du temps.",
        "Restez bas et utilisez les abris. Ils ne vous verront pas avant que vous ouvriez le feu.",
        "Vérifiez votre boussole. Les points marqués sur la carte sont vos objectifs.",
    ]),
}

SHOUTS = {  # file: (voice, speed, pitch, text)
    "partner_alert": ("en-us+m3", 175, 45, "Contact! Enemy ahead!"),
    "partner_hit": ("en-us+m3", 190, 60, "Argh! I'm hit!"),
    "partner_death": ("en-us+m3", 160, 40, "Aaaargh!"),
    "partner_taunt": ("en-us+m3", 180, 45, "Covering you! Keep moving!"),
    "rifleman_alert": ("en+m7", 185, 30, "There! Open fire!"),
    "rifleman_alert_2": ("en+m1", 180, 25, "Over there! Get him!"),
    "rifleman_hit": ("en+m7", 200, 55, "Aaagh!"),
    "rifleman_hurt_0": ("en+m7", 190, 50, "Ugh!"),
    "rifleman_hurt_1": ("en+m1", 195, 45, "I'm hit!"),
    "rifleman_taunt": ("en+m7", 175, 30, "You can't hide!"),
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
    hiss = noise(r, len(body) / RATE)  # a sample short where the length rounds down
    body += band(np.pad(hiss, (0, len(body) - len(hiss))), 600, 5000) * 0.015
    return fade(np.concatenate([squelch, body, squelch * 0.7]), 0.002, 0.02)


def shout(x):
    x = band(x, 120, 6000)
    return fade(saturate(x / (np.max(np.abs(x)) + 1e-9), 2.5), 0.005, 0.05)


def main():
    wanted = lambda rel: not sys.argv[1:] or any(a in rel for a in sys.argv[1:])
    lines = [("en-us+m3", 150, line, f"instruction_{i}", f"sounds/voice/instruction_{i}.ogg")
             for i, line in enumerate(INSTRUCTIONS)]
    lines += [(voice, speed, line, f"instruction_{folder}_{i}", f"sounds/voice/{folder}/instruction_{i}.ogg")
              for folder, (voice, speed, texts) in TRANSLATIONS.items() for i, line in enumerate(texts)]
    for voice, speed, line, seed, rel in lines:
        if wanted(rel):
            encode(radio(speak(voice, speed, 35, line), seed), rel, quality=1)
    for name, (voice, speed, pitch, text) in SHOUTS.items():
        if wanted(f"sounds/voice/{name}.ogg"):
            encode(shout(speak(voice, speed, pitch, text)), f"sounds/voice/{name}.ogg", quality=2)


if __name__ == "__main__":
    main()
