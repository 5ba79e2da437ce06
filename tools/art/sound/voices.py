"""Makes the spoken lines (assets/sounds/voice/**/*.ogg) with espeak-ng: the
briefing voice's instructions in the game's six languages (English in
sounds/voice/, the others in sounds/voice/<language>/), processed to sound
like a radio (band-passed, driven a little, a bed of hiss, a squelch at each
end), and the partner's and the riflemen's shouts on alert, on a hit, at
death and their taunts (dry, pushed hard); the shouts on alert and on a hit
in every language too, beside its instructions.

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

# The spoken lines of each language, in one table: folder (English in
# sounds/voice/ itself, the others in sounds/voice/<folder>/): the voice of
# the briefing and the partner, the riflemen's voice, the three instruction
# lines, and the shouts by clip. espeak-ng's own voice for each language
# reads its lines: Mandarin through the voice that reads the characters as
# pinyin, not as English letters; Japanese in kana, which espeak-ng reads,
# where it spells kanji out. The cries without words (the deaths) and the
# taunts are English's alone.
LANGUAGES = {
    "": ("en-us", "en", [
        "Command here. Clear the area. Every hostile must go down before the clock runs out.",
        "Stay low and use cover. They will not see you until you open fire.",
        "Check your compass. Marked points on the map are your objectives.",
    ], {
        "partner_alert": "Contact! Enemy ahead!",
        "partner_hit": "Argh! I'm hit!",
        "partner_death": "Aaaargh!",
        "partner_taunt": "Covering you! Keep moving!",
        "rifleman_alert": "There! Open fire!",
        "rifleman_alert_2": "Over there! Get him!",
        "rifleman_hit": "Aaagh!",
        "rifleman_hurt_0": "Ugh!",
        "rifleman_hurt_1": "I'm hit!",
        "rifleman_taunt": "You can't hide!",
    }),
    "chinese": ("cmn-latn-pinyin", "cmn-latn-pinyin", [
        "指挥部呼叫。清理该区域。时间结束前消灭所有敌人。",
        "保持低姿态，利用掩体。你开火之前，他们不会发现你。",
        "查看指南针。地图上标记的地点就是你的目标。",
    ], {
        "partner_alert": "发现敌人！前方有敌人！",
        "partner_hit": "啊！我中弹了！",
        "rifleman_alert": "在那儿！开火！",
        "rifleman_alert_2": "那边！抓住他！",
        "rifleman_hurt_0": "哎哟！",
        "rifleman_hurt_1": "我中弹了！",
    }),
    "japanese": ("ja", "ja", [
        "こちら しれいぶ。 ちいきを せいあつせよ。 じかんぎれまでに てきを すべて たおせ。",
        "みを ひくくして ものかげを つかえ。 はっぽうするまで てきには みつからない。",
        "コンパスを かくにんせよ。 ちずの しるしが もくひょうだ。",
    ], {
        "partner_alert": "てき はっけん！ ぜんぽうに てき！",
        "partner_hit": "ぐあっ！ やられた！",
        "rifleman_alert": "いたぞ！ うて！",
        "rifleman_alert_2": "あそこだ！ やつを しとめろ！",
        "rifleman_hurt_0": "うぐっ！",
        "rifleman_hurt_1": "やられた！",
    }),
    "korean": ("ko", "ko", [
        "여기는 본부. 구역을 소탕하라. 시간이 끝나기 전에 적을 모두 쓰러뜨려라.",
        "자세를 낮추고 엄폐물을 이용하라. 발포하기 전에는 적이 너를 보지 못한다.",
        "나침반을 확인하라. 지도에 표시된 지점이 목표다.",
    ], {
        "partner_alert": "적 발견! 전방에 적이다!",
        "partner_hit": "으악! 맞았다!",
        "rifleman_alert": "저기다! 사격 개시!",
        "rifleman_alert_2": "저쪽이다! 잡아라!",
        "rifleman_hurt_0": "으윽!",
        "rifleman_hurt_1": "맞았다!",
    }),
    "spanish": ("es", "es", [
        "Aquí el mando. Despeje la zona. Todos los hostiles deben caer antes de que se acabe el tiempo.",
        "Manténgase agachado y use las coberturas. No le verán hasta que abra fuego.",
        "Revise su brújula. Los puntos marcados en el mapa son sus objetivos.",
    ], {
        "partner_alert": "¡Contacto! ¡Enemigo al frente!",
        "partner_hit": "¡Ah! ¡Me han dado!",
        "rifleman_alert": "¡Allí! ¡Abran fuego!",
        "rifleman_alert_2": "¡Por allí! ¡A por él!",
        "rifleman_hurt_0": "¡Ay!",
        "rifleman_hurt_1": "¡Me han dado!",
    }),
    "french": ("fr-fr", "fr-fr", [
        "Ici le commandement. Nettoyez la zone. Tous les hostiles doivent tomber avant la fin du temps.",
        "Restez bas et utilisez les abris. Ils ne vous verront pas avant que vous ouvriez le feu.",
        "Vérifiez votre boussole. Les points marqués sur la carte sont vos objectifs.",
    ], {
        "partner_alert": "Contact ! Ennemi devant !",
        "partner_hit": "Aah ! Je suis touché !",
        "rifleman_alert": "Là ! Ouvrez le feu !",
        "rifleman_alert_2": "Par là ! Attrapez-le !",
        "rifleman_hurt_0": "Aïe !",
        "rifleman_hurt_1": "Je suis touché !",
    }),
}
INSTRUCTION_VOICE = ("m3", 150, 35)  # espeak-ng variant, words a minute, pitch
SHOUT_VOICES = {  # clip: (variant, words a minute, pitch); the partner in the briefing's voice
    "partner_alert": ("m3", 175, 45),
    "partner_hit": ("m3", 190, 60),
    "partner_death": ("m3", 160, 40),
    "partner_taunt": ("m3", 180, 45),
    "rifleman_alert": ("m7", 185, 30),
    "rifleman_alert_2": ("m1", 180, 25),
    "rifleman_hit": ("m7", 200, 55),
    "rifleman_hurt_0": ("m7", 190, 50),
    "rifleman_hurt_1": ("m1", 195, 45),
    "rifleman_taunt": ("m7", 175, 30),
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
    for folder, (voice, riflemen, instructions, shouts) in LANGUAGES.items():
        at = f"sounds/voice/{folder}/" if folder else "sounds/voice/"
        variant, speed, pitch = INSTRUCTION_VOICE
        for i, line in enumerate(instructions):
            # The radio's hiss is seeded by the clip's name.
            if wanted(rel := f"{at}instruction_{i}.ogg"):
                encode(radio(speak(f"{voice}+{variant}", speed, pitch, line), "_".join(filter(None, ["instruction", folder, str(i)]))),
                       rel, quality=1)
        for name, text in shouts.items():
            variant, speed, pitch = SHOUT_VOICES[name]
            if wanted(rel := f"{at}{name}.ogg"):
                speaker = voice if name.startswith("partner") else riflemen
                encode(shout(speak(f"{speaker}+{variant}", speed, pitch, text)), rel, quality=2)


if __name__ == "__main__":
    main()
