#!/usr/bin/env python3
"""Writes tests/scenarios/mission_levels_<Scene>_{won,lost}.jsonl: every level
of every mission scene won and lost through the driver alone.

Won: the kill target minus one riflemen go down by the player's blows
(`damage` with "isPlayer"), then the crosshair on the last one arms the
bullet-time bullet, the fire button launches it and it plays out in slow
motion; the success panel, the unlock counter and the coins follow.
Lost: the level's time runs out with the player hiding (no shot, so nobody
is aware of him), or, one kill short, blows on the player bring him down;
the game-over panel shows and nothing is paid or unlocked.

Run it from the repository root after changing who stands where in a level
template (scenes/templates/*Level*.template.json): the last target must be
in the player's view from the level's start (or from `moveTo`), so not
behind a C4 wall's yard.
"""

import json
import os

TARGETS = [3, 5, 7, 9, 12, 15]
TIMES = [120, 150, 180, 240, 300, 360]
OLD_BALANCE = 500
PER_KILL = 600

# scene: (map prefix, chapter when won, chapter when lost, per level: (last target, moveTo or None))
SCENES = {
    "DesertMode": ("Desert", 0, 2, [("Guard0", None), ("Sniper5", None), ("Sniper7", None),
                                    ("Guard7", None), ("Guard10", None), ("Guard0", None)]),
    "JungleMode": ("Jungle", 1, 1, [("Guard0", None), ("Guard0", None), ("Guard3", None),
                                    ("Guard4", None), ("Guard3", None), ("Guard3", None)]),
    "GamePlay": ("Compound", 2, 2, [("Guard0", [-14, 1, -32]), ("Guard1", None), ("Guard7", None),
                                    ("Guard0", None), ("Guard10", [-20, 1, 0]), ("Guard2", None)]),
}
# Levels lost by time-out (the rest by blows on the player).
TIMED_OUT = {"DesertMode": [0], "JungleMode": [1], "GamePlay": [0]}


def riflemen(prefix, level):
    with open(f"scenes/templates/{prefix}Level{level}.template.json") as f:
        t = json.load(f)
    return [e for c in t["children"] if c["name"] == "Enemies" for e in c["children"] if "template" in e]


def enemies(prefix, level):
    return [e["name"] for e in riflemen(prefix, level)]


def placement():
    lines = ["// Nobody stands inside the scenery: a ray from the sky over each rifleman of every level meets his "
             "head first (on the ground or on a roof), not a roof, a container or a tree above him. "
             "Written by scripts/make-level-scenarios.py."]
    for scene, (prefix, chapter, _, _) in SCENES.items():
        for level in range(len(TARGETS)):
            lines += [c("global", field="currentChapterPlay", value=chapter),
                      c("global", field="selectedlevel", value=level),
                      c("load", scene=scene),
                      c("frames", n=1)]
            for e in riflemen(prefix, level):
                x, _, z = e["position"]
                lines.append(c("raycast", **{"from": [x, 60, z]}, dir=[0, -1, 0],
                               expect_contains=f"/Levels/Level{level}/Enemies/{e['name']}/Head"))
    return lines


def c(op, **kw):
    d = {"op": op}
    d.update(kw)
    return d


def opening(scene, chapter, level):
    return [
        c("global", field="currentChapterPlay", value=chapter),
        c("global", field="selectedlevel", value=level),
        c("load", scene=scene),
        c("frames", n=1),
        c("global", field="targetKill", expect=TARGETS[level]),
        c("global", field="levelTime", expect=TIMES[level]),
        c("active", name=f"Level{level}", expect=True),
        c("text", name="ObjectiveText", expect=f"Kill {TARGETS[level]} Rifle man"),
        c("click", name="btnStart"),
        c("frames", n=1),
    ]


def blows(level, names):
    out = [c("damage", path=f"/Levels/Level{level}/Enemies/{n}", amount=1000, isPlayer=True,
             expect={"hitPoints": 0}) for n in names]
    out += [c("frames", n=1), c("global", field="totalKill", expect=len(names)),
            c("text", name="TotalKill", expect=str(len(names)))]
    return out


def won(scene):
    prefix, chapter, _, plan = SCENES[scene]
    key = f"UnlockChp{chapter}Level"
    balance = OLD_BALANCE
    lines = [f"// {scene} won level by level through the driver alone: the kill target minus one riflemen down by "
             "the player's blows, the last by the bullet-time bullet the crosshair arms (it plays out in slow motion), "
             f"then the success panel, chapter {chapter}'s unlock counter and {PER_KILL} coins a kill on top of the old "
             "balance. Written by scripts/make-level-scenarios.py.",
             c("call", **{"class": "GameData"}, operation="SetCoins", args=[OLD_BALANCE]),
             c("prefs.set", key=key, int=0)]
    for level, (last, move) in enumerate(plan):
        target = TARGETS[level]
        others = [n for n in enemies(prefix, level) if n != last][: target - 1]
        assert len(others) == target - 1, (scene, level)
        lines.append(f"// Level {level}: {target} kills in {TIMES[level]} s; {last} is the last.")
        lines += opening(scene, chapter, level)
        lines += blows(level, others)
        lines.append(c("field", name="MissionUI", component="GamePlay", field="isRunSuccess", expect=False))
        if move:
            lines.append(c("transform", name="Player", position=move))
            lines.append(c("frames", n=2))
        lines += [
            c("aim", name=f"/Levels/Level{level}/Enemies/{last}", expect_contains=f"/Enemies/{last}/"),
            c("frames", n=2),
            c("pointer", name="btnFire", event="down"),
            c("frames", n=2),
            c("global", field="isLastBullet", expect=True),
            c("global", field="totalKill", expect=target - 1),
            c("run", seconds=12),
            c("global", field="totalKill", expect=target),
            c("global", field="isSuccess", expect=True),
            c("time", expect={"timeScale": 1}),
            c("active", name="GameSuccess", expect=True),
            c("active", name="GameOver", expect=False),
            c("prefs.get", key=key, expect={"type": "int", "value": level + 1}),
            c("run", seconds=4),
            c("text", name="KillsText", expect=str(target)),
        ]
        balance += target * PER_KILL
        lines += [
            c("text", name="RewardText", expect=str(target * PER_KILL)),
            c("text", name="BalanceText", expect=str(balance)),
            c("prefs.get", key="coins", expect={"type": "int", "value": balance}),
            c("active", name="AllButton", expect=True),
        ]
    return lines


def lost(scene):
    prefix, _, chapter, plan = SCENES[scene]
    key = f"UnlockChp{chapter}Level"
    lines = [f"// {scene} lost level by level through the driver alone, in chapter {chapter}: levels "
             f"{', '.join(map(str, TIMED_OUT[scene]))} by running out of time with the player hiding (no shot, so no "
             "rifleman is aware of him), the others one kill short by blows on the player. The game-over panel shows "
             "and neither the coins nor the unlock counter (set to the level, so a win would advance it) change. "
             "Written by scripts/make-level-scenarios.py.",
             c("call", **{"class": "GameData"}, operation="SetCoins", args=[OLD_BALANCE])]
    for level, (last, _) in enumerate(plan):
        target = TARGETS[level]
        lines.append(c("prefs.set", key=key, int=level))
        if level in TIMED_OUT[scene]:
            lines.append(f"// Level {level}: {TIMES[level]} s run out.")
            lines += opening(scene, chapter, level)
            lines += [
                c("run", seconds=TIMES[level] - 1),
                c("global", field="isGameOver", expect=False),
                c("player", expect={"hitPoints": 300}),
                c("run", seconds=1.5),
                c("global", field="isGameOver", expect=True),
                c("global", field="totalKill", expect=0),
            ]
        else:
            others = [n for n in enemies(prefix, level) if n != last][: target - 1]
            lines.append(f"// Level {level}: {target - 1} of {target} kills, then {last} shoots the player down.")
            lines += opening(scene, chapter, level)
            lines += blows(level, others)
            attacker = f"/Levels/Level{level}/Enemies/{last}"
            lines += [
                c("damage", name="Player", amount=200, attacker=attacker, expect={"hitPoints": 100}),
                c("frames", n=1),
                c("global", field="isGameOver", expect=False),
                c("damage", name="Player", amount=200, attacker=attacker, expect={"hitPoints": 0}),
                c("frames", n=1),
                c("global", field="isGameOver", expect=True),
                c("active", name="RecoverHealth", expect=True),
                c("click", name="btnNotNow"),
            ]
        lines += [
            c("run", seconds=2.1),
            c("active", name="GameOver", expect=True),
            c("active", name="GameSuccess", expect=False),
            c("run", seconds=4),
            c("active", name="GameSuccess", expect=False),
            c("global", field="isSuccess", expect=False),
            c("prefs.get", key=key, expect={"type": "int", "value": level}),
            c("prefs.get", key="coins", expect={"type": "int", "value": OLD_BALANCE}),
        ]
    return lines


def write(path, lines):
    with open(path, "w") as f:
        for l in lines:
            f.write((l if isinstance(l, str) else json.dumps(l)) + "\n")


if __name__ == "__main__":
    for old in ("DesertMode", "JungleMode", "GamePlay"):
        p = f"tests/scenarios/mission_levels_{old}.jsonl"
        if os.path.exists(p):
            os.remove(p)
    write("tests/scenarios/mission_levels_placement.jsonl", placement())
    for scene in SCENES:
        write(f"tests/scenarios/mission_levels_{scene}_won.jsonl", won(scene))
        write(f"tests/scenarios/mission_levels_{scene}_lost.jsonl", lost(scene))
