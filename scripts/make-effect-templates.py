#!/usr/bin/env python3
"""Writes the effect templates under scenes/templates/ from the tables
below: the muzzle flash with its shell, the tracer, the impact of each
surface, the blood of a hit, the pooled explosion (entry 18) with the
aftermath it leaves (light, debris, dust, scorch), the last-kill bullet's
impact and blood, the helicopter's crash and the falling bricks' dust; and
patches the helicopter's smoke and fire into its template. Run from the
repository root after editing."""
import json
import os

T = os.path.join("scenes", "templates")
TEX = "textures/effects/"


def mat(name, tex=None, color=None):
    m = {"name": name, "shader": "Unlit"}
    if tex:
        m["textures"] = {"_MainTex": TEX + tex}
    if color:
        m["color"] = color
    return m


def ps(**f):
    c = {"type": "ParticleSystem"}
    c.update(f)
    return c


def obj(name, components=(), children=(), **keys):
    o = {"name": name}
    o.update(keys)
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def write(name, o):
    with open(os.path.join(T, name + ".template.json"), "w") as f:
        json.dump(o, f, indent=1)
        f.write("\n")


def burst(n, duration=0.1):
    return {"looping": False, "duration": duration, "rateOverTime": 0, "bursts": [[0, n]]}


def puff(color, n=8, size=(0.15, 0.45), speed=(0.4, 1.4), life=(0.4, 0.9)):
    return ps(**burst(n), shape="Cone", shapeAngle=35, shapeRadius=0.05, startSpeed=list(speed), startLifetime=list(life),
              startSize=list(size), startRotation=[0, 360], startColor=color, drag=2.5, gravityModifier=-0.02,
              sizeOverLife=[[0, 0.6], [1, 1.8]], colorOverLife=["#ffffffff", "#ffffff00"], sheetTilesX=2, sheetTilesY=2,
              sheetRandomStart=True, sheetCycles=0, blend="Alpha", material=mat("Puff", "smoke.png"))


def sparks(n=10, color="#ffd98a", speed=(3, 8), life=(0.15, 0.4)):
    return ps(**burst(n), shape="Cone", shapeAngle=50, startSpeed=list(speed), startLifetime=list(life), startSize=[0.015, 0.03],
              startColor=color, gravityModifier=1, stretch=0.04, colorOverLife=["#ffffffff", "#ff803000"], blend="Additive",
              material=mat("Spark", "spark.png"), softParticles=False)


def chips(color, n=6):
    return ps(**burst(n), shape="Cone", shapeAngle=40, startSpeed=[1.5, 4], startLifetime=[0.4, 0.8], startSize=[0.02, 0.05],
              startRotation=[0, 360], startColor=color, gravityModifier=1.2, blend="Alpha", softParticles=False)


def blood_burst(n=12):
    return ps(**burst(n), shape="Cone", shapeAngle=45, startSpeed=[0.8, 3], startLifetime=[0.3, 0.7], startSize=[0.06, 0.18],
              startRotation=[0, 360], startColor="#9a0c0c", gravityModifier=0.8, sizeOverLife=[[0, 0.7], [1, 1.4]],
              colorOverLife=["#ffffffff", "#ffffff00"], sheetTilesX=2, sheetTilesY=2, sheetRandomStart=True, sheetCycles=0,
              blend="Alpha", material=mat("Blood", "blood.png"))


def timed(seconds):
    return {"type": "MGE_destroyThisTimed", "destroyTime": seconds}


SURFACES = {
    # name: (puff colour, extra systems)
    "Sand": ("#c8a878", [chips("#a88a5c", 5)]),
    "Dirt": ("#7a6248", [chips("#4e3c2a", 5)]),
    "Grass": ("#6e5e44", [chips("#4e3c2a", 5), chips("#4f8a30", 6)]),
    "Stone": ("#a8a49c", [sparks(6), chips("#8a8680", 4)]),
    "Metal": ("#707070", [sparks(16, speed=(4, 10))]),
    "Wood": ("#9a7a50", [chips("#6e4e2a", 8)]),
    "Water": ("#e8f0f8", [ps(**burst(14), shape="Cone", shapeAngle=18, startSpeed=[2, 4.5], startLifetime=[0.4, 0.8],
                              startSize=[0.04, 0.09], startColor="#dde8f0", gravityModifier=1, blend="Alpha")]),
    "Flesh": ("#7a1010", [blood_burst()]),
}


def explosion_sound():
    """The explosion's sound source as the sound scripts last set it."""
    try:
        with open(os.path.join(T, "Explosion.template.json")) as f:
            for c in json.load(f)["components"]:
                if c["type"] == "AudioSource":
                    return c
    except (OSError, KeyError, ValueError):
        pass
    return {"type": "AudioSource", "clip": "sounds/combat/explosion_near.ogg", "playOnAwake": True, "spatialBlend": 1,
            "minDistance": 5}


def main():
    # The flash at the muzzle: two star frames for a frame or two, a light
    # that is gone in two frames (2 down at 60 a second),
    # and a brass shell thrown to the right.
    write("MuzzleFlash", obj("MuzzleFlash", [
        {"type": "Light", "color": "#ffc070", "intensity": 2, "range": 7},
        {"type": "EFX_ParticleSetting", "LifeTime": 0.7, "LightIntensityMult": -60}], [
        obj("Flash", [ps(**burst(2, 0.05), shape="Point", startSpeed=[0, 0], startLifetime=[0.04, 0.06],
                         startSize=[0.18, 0.3], startRotation=[0, 360], simulationSpace="Local", sheetTilesX=2, sheetTilesY=2,
                         sheetRandomStart=True, sheetCycles=0, blend="Additive", softParticles=False,
                         material=mat("Flash", "flash.png"))]),
        obj("Shell", [ps(**burst(1), shape="Cone", shapeAngle=12, startSpeed=[1.5, 2.5], startLifetime=[0.6, 0.6],
                         startSize=[0.025, 0.03], startColor="#d4a040", gravityModifier=1, blend="Alpha", softParticles=False)],
            position=[0.03, 0.02, -0.12], rotation=[-30, 90, 0])]))
    # The enemies' flash: the same star seen from afar, larger, with no shell.
    write("MuzzleFlashEnemy", obj("MuzzleFlashEnemy", [
        {"type": "Light", "color": "#ffc070", "intensity": 1.5, "range": 5},
        {"type": "EFX_ParticleSetting", "LifeTime": 0.1, "LightIntensityMult": -45}], [
        obj("Flash", [ps(**burst(2, 0.05), shape="Point", startSpeed=[0, 0], startLifetime=[0.05, 0.07],
                         startSize=[0.3, 0.45], startRotation=[0, 360], simulationSpace="Local", sheetTilesX=2, sheetTilesY=2,
                         sheetRandomStart=True, sheetCycles=0, blend="Additive", softParticles=False,
                         material=mat("Flash", "flash.png"))])]))
    # A tracer: one bright streak from the muzzle down the shot.
    write("Tracer", obj("Tracer", [timed(0.3), ps(**burst(1), shape="Cone", shapeAngle=0, startSpeed=[220, 220],
                                                 startLifetime=[0.12, 0.12], startSize=[0.02, 0.02], startColor="#ffe2a0",
                                                 stretch=0.025, blend="Additive", softParticles=False,
                                                 material=mat("Tracer", "spark.png"))]))
    for name, (color, extra) in SURFACES.items():
        write("Impact" + name, obj("Impact" + name, [timed(1.2)], [obj("Puff", [puff(color)])] +
                                   [obj("Bits%d" % i, [c]) for i, c in enumerate(extra)]))
    # The last-kill bullet's impact (always) and blood (on the enemy).
    write("BulletImpact", obj("BulletImpact", [timed(4)], [obj("Puff", [puff("#b0a898", 14, (0.2, 0.6))]),
                                                           obj("Sparks", [sparks(24, speed=(3, 9))])]))
    write("BloodSplash", obj("BloodSplash", [timed(4)], [obj("Spray", [blood_burst(24)]),
                                                         obj("Mist", [puff("#6a0808", 10, (0.2, 0.5))])]))
    # The pooled explosion (entry 18): fireball, glow, smoke and sparks, which
    # start again each time the pool hands it out; its aftermath on the ground.
    write("Explosion", obj("Explosion", [
        {"type": "PooledLifetime", "lifetime": 3.5},
        explosion_sound(),
        {"type": "SpawnOnEnable", "prefab": "ExplosionAftermath", "dropToGround": True}], [
        obj("Fireball", [ps(**burst(14), shape="Sphere", shapeRadius=0.7, startSpeed=[0.5, 2.5], startLifetime=[0.7, 1.1],
                            startSize=[1.8, 3.2], startRotation=[0, 360], drag=1.5, gravityModifier=-0.08,
                            sizeOverLife=[[0, 0.5], [0.3, 1], [1, 1.4]], sheetTilesX=4, sheetTilesY=4, sheetCycles=1,
                            blend="Alpha", softDistance=1.0, material=mat("Fireball", "fireball.png"))]),
        obj("Glow", [ps(**burst(5), shape="Sphere", shapeRadius=0.3, startSpeed=[0, 0.5], startLifetime=[0.25, 0.4],
                        startSize=[4, 6], startColor=[1, 0.6, 0.25, 0.3], colorOverLife=["#ffffffff", "#ffffff00"], blend="Additive",
                        softDistance=1.5)]),
        obj("Smoke", [ps(**burst(16), startDelay=0.15, shape="Sphere", shapeRadius=1.0, startSpeed=[0.5, 1.6],
                         startLifetime=[1.6, 2.8], startSize=[1.6, 3.2], startRotation=[0, 360], startColor="#3a3632",
                         startColor2="#5a544c", drag=0.8, gravityModifier=-0.05, sizeOverLife=[[0, 0.6], [1, 2.0]],
                         colorOverLife=["#ffffff00", "#ffffffd0", "#ffffff00"], sheetTilesX=2, sheetTilesY=2,
                         sheetRandomStart=True, sheetCycles=0, blend="Alpha", softDistance=1.5,
                         material=mat("Smoke", "smoke.png"))]),
        obj("Sparks", [ps(**burst(40), shape="Sphere", shapeRadius=0.3, startSpeed=[6, 16], startLifetime=[0.4, 1.0],
                          startSize=[0.03, 0.06], startColor="#ffc060", gravityModifier=1, drag=0.5, stretch=0.04,
                          colorOverLife=["#ffffffff", "#ff602000"], blend="Additive", softParticles=False,
                          material=mat("Spark", "spark.png"))])]))
    # What the blast leaves where it went off: a light that dims by 4 a second
    # and goes after a second (then the scorch), debris on layer 2, dust.
    write("ExplosionAftermath", obj("ExplosionAftermath", [
        {"type": "Light", "color": "#ff9933", "intensity": 4, "range": 14},
        {"type": "EFX_ParticleSetting", "LifeTime": 1.0, "LightIntensityMult": -4, "SpawnEnd": "Scorch"},
        {"type": "EFX_ExplosionObject", "Objcet": "Debris", "Num": 12, "random": True, "Scale": 0, "postitionoffset": 6,
         "Force": [120, 260, 120], "LifeTimeObject": 3}], [
        obj("Dust", [ps(**burst(18), shape="Box", shapeBox=[4, 0.3, 4], startSpeed=[0.3, 1.2], startLifetime=[1.5, 2.5],
                        startSize=[1.5, 3], startRotation=[0, 360], startColor="#a89878", drag=0.6, gravityModifier=-0.02,
                        sizeOverLife=[[0, 0.5], [1, 1.6]], colorOverLife=["#ffffff00", "#ffffff90", "#ffffff00"],
                        sheetTilesX=2, sheetTilesY=2, sheetRandomStart=True, sheetCycles=0, blend="Alpha", softDistance=1.5,
                        material=mat("Dust", "smoke.png"), destroyWhenDone=True)], rotation=[-90, 0, 0])]))
    write("Debris", obj("Debris", [
        {"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": [{"name": "Debris", "color": "#4a4038"}]},
        {"type": "BoxCollider"},
        {"type": "Rigidbody", "mass": 0.3},
        {"type": "Surface", "kind": "stone"}], layer=2, scale=[0.12, 0.08, 0.1]))
    write("Scorch", obj("Scorch", [timed(25)], [
        obj("Mark", [{"type": "MeshFilter", "mesh": "quad"},
                     {"type": "MeshRenderer", "materials": [{"name": "Scorch", "shader": "Unlit", "color": "#fffffffc",
                                                             "textures": {"_MainTex": TEX + "scorch.png"}}]}],
            position=[0, 0.03, 0], rotation=[90, 0, 0], scale=[3.5, 3.5, 1])]))

    # Where the helicopter's wreck strikes the level: fireball, a ring of
    # dust, a column of smoke for 6 s, sparks and the blast's sound.
    write("HeliCrash", obj("HeliCrash", [timed(9), explosion_sound()], [
        obj("Fireball", [ps(**burst(18), shape="Sphere", shapeRadius=1.2, startSpeed=[1, 3.5], startLifetime=[0.8, 1.3],
                            startSize=[2.4, 4.2], startRotation=[0, 360], drag=1.5, gravityModifier=-0.08,
                            sizeOverLife=[[0, 0.5], [0.3, 1], [1, 1.4]], sheetTilesX=4, sheetTilesY=4, sheetCycles=1,
                            blend="Alpha", softDistance=1.0, material=mat("Fireball", "fireball.png"))]),
        obj("Dust", [ps(**burst(24), shape="Box", shapeBox=[7, 0.3, 7], startSpeed=[0.5, 2.0], startLifetime=[2, 3.2],
                        startSize=[2, 3.6], startRotation=[0, 360], startColor="#a89878", drag=0.6, gravityModifier=-0.02,
                        sizeOverLife=[[0, 0.5], [1, 1.8]], colorOverLife=["#ffffff00", "#ffffffa0", "#ffffff00"],
                        sheetTilesX=2, sheetTilesY=2, sheetRandomStart=True, sheetCycles=0, blend="Alpha", softDistance=1.5,
                        material=mat("Dust", "smoke.png"))], rotation=[-90, 0, 0]),
        obj("Smoke", [ps(looping=False, duration=6, rateOverTime=6, shape="Cone", shapeAngle=12, shapeRadius=1.2,
                         startSpeed=[1.2, 2.4], startLifetime=[2.5, 3.5], startSize=[1.6, 2.8], startRotation=[0, 360],
                         startColor="#2e2b28", startColor2="#4a4640", drag=0.4, gravityModifier=-0.04,
                         sizeOverLife=[[0, 0.6], [1, 3]], colorOverLife=["#ffffff00", "#ffffffc0", "#ffffff00"],
                         sheetTilesX=2, sheetTilesY=2, sheetRandomStart=True, sheetCycles=0, blend="Alpha", softDistance=1.5,
                         material=mat("Smoke", "smoke.png"))], rotation=[-90, 0, 0]),
        obj("Sparks", [ps(**burst(50), shape="Sphere", shapeRadius=0.6, startSpeed=[6, 15], startLifetime=[0.4, 1.1],
                          startSize=[0.03, 0.07], startColor="#ffc060", gravityModifier=1, drag=0.5, stretch=0.04,
                          colorOverLife=["#ffffffff", "#ff602000"], blend="Additive", softParticles=False,
                          material=mat("Spark", "spark.png"))])]))
    # The dust of the C4 walls' bricks: one world-space system that
    # RubbleDust moves to each falling brick for its puffs (each mission
    # scene points it at its /Environment/Walls).
    write("RubbleDust", obj("RubbleDust", [
        {"type": "RubbleDust"},
        ps(looping=False, playOnAwake=False, duration=1, rateOverTime=0, shape="Sphere", shapeRadius=0.35,
           startSpeed=[0.2, 0.9], startLifetime=[1.0, 2.0], startSize=[0.5, 1.2], startRotation=[0, 360],
           startColor="#a89a84", startColor2="#8a7c68", drag=1.2, gravityModifier=-0.02, sizeOverLife=[[0, 0.5], [1, 2.0]],
           colorOverLife=["#ffffff00", "#ffffffa0", "#ffffff00"], sheetTilesX=2, sheetTilesY=2, sheetRandomStart=True,
           sheetCycles=0, blend="Alpha", softDistance=1.0, maxParticles=400, material=mat("Smoke", "smoke.png"))]))


# The jungle's trees, rocks and huts (JungleEnvironment), for the foliage
# round them.
JUNGLE_TREES = [(-12, 10), (-30, 22), (14, 30), (26, 8), (-8, -20), (18, -24), (-34, -10), (38, -30), (-44, 40), (44, 42),
                (4, 48), (-20, -44), (30, -50), (0, 18), (-52, -2), (54, 10)]
JUNGLE_ROCKS = [(-4, 4), (8, -8), (-18, 30), (22, 18), (-26, -24), (30, -12), (0, -34), (-40, 14)]
JUNGLE_HUTS = [(-20, 40), (-6, 44), (8, 40), (36, -40), (-36, -44), (24, 34)]


def jungle_foliage():
    """Alpha-tested cards that sway ("Foliage" shader, WavingAnimationScript):
    two ferns at the foot of each tree, a grass tuft by each rock and a
    dozen more in the open, none within 7 m of a hut. No colliders: they
    hide, they do not stop."""
    import math
    import random
    rng = random.Random(97)
    kids = []

    def card(name, x, z, texture, size, sway):
        kids.append(obj(name, [
            {"type": "MeshFilter", "mesh": "cards"},
            {"type": "MeshRenderer", "materials": [{"name": "Foliage", "shader": "Foliage", "textures": {"_MainTex": TEX + texture},
                                                    "vectors": {"_WaveAndDistance": [round(rng.random(), 3), round(rng.random(), 3),
                                                                                     sway, 10]}}]},
            {"type": "WavingAnimationScript"}],
            position=[round(x, 2), 0, round(z, 2)], rotation=[0, round(rng.uniform(0, 360), 1), 0],
            scale=[size, round(size * rng.uniform(0.8, 1.0), 2), size]))

    for i, (x, z) in enumerate(JUNGLE_TREES):
        for k in range(2):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(1.4, 2.6)
            card("Fern%d_%d" % (i, k), x + r * math.cos(a), z + r * math.sin(a), "fern.png", round(rng.uniform(1.3, 1.9), 2),
                 round(rng.uniform(0.08, 0.14), 3))
    for i, (x, z) in enumerate(JUNGLE_ROCKS):
        a = rng.uniform(0, 2 * math.pi)
        card("Tuft%d" % i, x + 2.2 * math.cos(a), z + 2.2 * math.sin(a), "grass_tuft.png", round(rng.uniform(0.8, 1.1), 2),
             round(rng.uniform(0.05, 0.09), 3))
    n = 0
    while n < 12:
        x, z = rng.uniform(-60, 60), rng.uniform(-50, 55)
        if any((x - hx) ** 2 + (z - hz) ** 2 < 49 for hx, hz in JUNGLE_HUTS) or x < -44:
            continue
        card("Grass%d" % n, x, z, "grass_tuft.png", round(rng.uniform(0.8, 1.2), 2), round(rng.uniform(0.05, 0.09), 3))
        n += 1
    write("JungleFoliage", obj("JungleFoliage", [], kids))


def fires(places):
    """Fires burning on a sheet: two crossed cards ("Unlit/Cutout") whose
    24-frame strip AnimationUV runs round at 20 frames a second."""
    def change(o):
        kids = [c for c in o.get("children", []) if c["name"] != "Fires"]
        flames = []
        for i, (x, y, z, size) in enumerate(places):
            flames.append(obj("Fire%d" % i, [
                {"type": "MeshFilter", "mesh": "cards"},
                {"type": "MeshRenderer", "materials": [{"name": "Fire", "shader": "Unlit/Cutout",
                                                        "textures": {"_MainTex": TEX + "fire_strip.png"}}]},
                {"type": "AnimationUV", "uvAnimationTileX": 24, "uvAnimationTileY": 1, "framesPerSecond": 20, "loop": True}],
                position=[x, y, z], scale=[size, size * 1.6, size]))
        kids.append(obj("Fires", [], flames))
        o["children"] = kids
    return change


def patch(name, change):
    """Edits a template other scripts also write, keeping the rest of it."""
    path = os.path.join(T, name + ".template.json")
    with open(path) as f:
        o = json.load(f)
    change(o)
    with open(path, "w") as f:
        f.write(json.dumps(o, indent=1, ensure_ascii=False) + "\n")


def bullet_trails(o):
    """The last-kill bullet's trails: `trail1` a smoke ribbon left in the air,
    `trail2` (switched on by BulletBackOff) a thinner bright one, `bulletBack`
    the glow at its tail, which BulletBackOff leaves behind; the air
    shimmering behind it."""
    arrow = next(c for c in o["components"] if c["type"] == "ArrowObject")
    arrow["trail1"] = "/BulletTimeBullet/Trail1"
    arrow["trail2"] = "/BulletTimeBullet/Trail2"
    arrow["bulletBack"] = "/BulletTimeBullet/BulletBack"
    kids = [c for c in o.get("children", []) if c["name"] not in ("Trail1", "Trail2", "BulletBack")]
    kids.append(obj("Trail1", [ps(rateOverTime=260, shape="Point", startSpeed=[0, 0.05], startLifetime=[0.5, 0.8],
                                  startSize=[0.08, 0.16], startRotation=[0, 360], startColor="#d8d4cc", drag=1,
                                  sizeOverLife=[[0, 0.5], [1, 2.5]], colorOverLife=["#ffffffb0", "#ffffff00"],
                                  sheetTilesX=2, sheetTilesY=2, sheetRandomStart=True, sheetCycles=0, blend="Alpha",
                                  material=mat("Trail", "smoke.png"))], position=[0, 0, -0.06]))
    kids.append(obj("Trail2", [ps(rateOverTime=200, shape="Point", startSpeed=[0, 0], startLifetime=[0.25, 0.35],
                                  startSize=[0.04, 0.06], startColor="#ffe0a0", colorOverLife=["#ffffffff", "#ff804000"],
                                  blend="Additive", softParticles=False, material=mat("Trail2", "spark.png"))],
                    position=[0, 0, -0.06], active=False))
    # The air shimmering in its wake (drawn on high quality only).
    kids = [c for c in kids if c["name"] != "AirDistortion"]
    kids.append(obj("AirDistortion", [ps(rateOverTime=120, shape="Point", startSpeed=[0, 0.1], startLifetime=[0.35, 0.55],
                                         startSize=[0.25, 0.45], startRotation=[0, 360], colorOverLife=["#ffffffff", "#ffffff00"],
                                         sizeOverLife=[[0, 0.6], [1, 1.4]], blend="Distort", softParticles=False,
                                         material=mat("Shimmer", "distortion.png"))], position=[0, 0, -0.1]))
    kids.append(obj("BulletBack", [ps(rateOverTime=90, shape="Point", startSpeed=[0, 0], startLifetime=[0.06, 0.1],
                                      startSize=[0.35, 0.5], startColor="#ffb060", simulationSpace="Local",
                                      colorOverLife=["#ffffffff", "#ffffff00"], blend="Additive", softParticles=False)],
                    position=[0, 0, -0.05]))
    o["children"] = kids


def heli_damage(o):
    """The helicopter's damage: DamageEffects on its root, a world-space
    smoke trail and a fire at the engine, both started by it."""
    comps = [c for c in o["components"] if c["type"] != "DamageEffects"]
    comps.append({"type": "DamageEffects", "smoke": "/Helicopter/Smoke", "fire": "/Helicopter/Fire", "crashEffect": "HeliCrash"})
    o["components"] = comps
    kids = [c for c in o.get("children", []) if c["name"] not in ("Smoke", "Fire")]
    kids.append(obj("Smoke", [ps(looping=True, playOnAwake=False, duration=1, rateOverTime=0, shape="Cone", shapeAngle=15,
                                 shapeRadius=0.3, startSpeed=[0.8, 2.0], startLifetime=[2.5, 4.0], startSize=[0.7, 1.4],
                                 startRotation=[0, 360], startColor="#2e2b28", startColor2="#57534c", drag=0.6,
                                 gravityModifier=-0.04, sizeOverLife=[[0, 0.5], [1, 3.5]],
                                 colorOverLife=["#ffffffe0", "#ffffff90", "#ffffff00"], sheetTilesX=2, sheetTilesY=2,
                                 sheetRandomStart=True, sheetCycles=0, blend="Alpha", softDistance=1.5, maxParticles=160,
                                 material=mat("Smoke", "smoke.png"))], position=[0, 0.8, -1.8], rotation=[-90, 0, 0]))
    kids.append(obj("Fire", [ps(looping=True, playOnAwake=False, duration=1, rateOverTime=30, shape="Cone", shapeAngle=20,
                                shapeRadius=0.5, startSpeed=[1.0, 2.5], startLifetime=[0.3, 0.6], startSize=[0.8, 1.6],
                                startRotation=[0, 360], sizeOverLife=[[0, 0.6], [1, 1.2]],
                                colorOverLife=["#ffffffff", "#ffffffff", "#ffffff00"], sheetTilesX=4, sheetTilesY=4,
                                sheetCycles=1, blend="Alpha", softDistance=1.0, maxParticles=40,
                                material=mat("Fireball", "fireball.png"))], position=[0, 0.7, -1.6], rotation=[-90, 0, 0]))
    o["children"] = kids


FOCUS = ('{"type": "DepthOfField", "focusDistance": 6, "focusRange": 25, "maxBlur": 1.5},\n'
         '    {"type": "SetDofFocusPointToCameraRay", "lerpSpeed": 8},\n    ')


def follow_cam_focus():
    """The slow-motion follow camera keeps its focus on what it looks at
    (depth of field, drawn on high quality). The rig's file is laid out by
    hand, so the two components go in as text before its SmoothFollow."""
    path = os.path.join(T, "CombatRig.template.json")
    with open(path) as f:
        text = f.read()
    if '"SetDofFocusPointToCameraRay"' in text:
        return
    at = text.index('{"type": "SmoothFollow"')
    text = text[:at] + FOCUS + text[at:]
    json.loads(text)
    with open(path, "w") as f:
        f.write(text)


def motes(color, size, rate):
    """Motes drifting in the air over the level's middle."""
    def change(o):
        kids = [c for c in o.get("children", []) if c["name"] != "Motes"]
        kids.append(obj("Motes", [ps(rateOverTime=rate, shape="Box", shapeBox=[90, 90, 12], startSpeed=[0.05, 0.3],
                                     startLifetime=[5, 8], startSize=list(size), startColor=color, drag=0.2,
                                     colorOverLife=["#ffffff00", "#ffffffff", "#ffffff00"], maxParticles=400,
                                     blend="Alpha", softParticles=False)], position=[0, 6, 0], rotation=[-90, 0, 0]))
        o["children"] = kids
    return change


if __name__ == "__main__":
    main()
    patch("BulletTimeBullet", bullet_trails)
    patch("Helicopter", heli_damage)
    jungle_foliage()
    follow_cam_focus()
    patch("DesertAmbient", motes("#e8d8b0a0", (0.03, 0.07), 40))
    patch("CompoundAmbient", motes("#d8d0c0a0", (0.03, 0.06), 30))
    patch("JungleAmbient", motes("#d0ff90c0", (0.03, 0.05), 25))
    # Fires where they belong: a camp fire by the desert well, an oil fire
    # by the compound's containers, the jungle village's camp fire.
    patch("DesertAmbient", fires([(5, 0, 9, 0.9)]))
    patch("CompoundAmbient", fires([(-2, 0, 11, 0.8)]))
    patch("JungleAmbient", fires([(-6, 0, 36, 0.9)]))
