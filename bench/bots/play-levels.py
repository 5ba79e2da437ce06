#!/usr/bin/env python3
"""Scripted players for the difficulty table.

A novice and an expert play the mission levels through the headless driver
(rifleman-drive) as a player on the phone would: the on-screen stick, the
fire, grenade, reload and kit buttons, and the view turned a little at a
time (the driver's `aimdir`). They read only what a player could know: a
rifleman is engaged only when a ray from the eyes meets him, the minimap
gives where the riflemen stand, the HUD the health, ammunition, kills and
panels.

Every run is one driver process with a fresh temporary data folder and a
seed (for the game's random generator and the bot's own), so a run repeats
exactly with its seed and the table with its seed range.

  bench/bots/play-levels.py [--driver build/release/apps/rifleman-drive]
                            [--seeds 10] [--first-seed 1] [--jobs 2]
                            [--bots novice,expert] [--levels all|"Desert:0,1;Jungle"]
                            [--json results.json]

The table goes to stdout (Markdown), one JSON line per run to stderr.
"""

import argparse
import json
import math
import multiprocessing
import os
import random
import subprocess
import sys
import time

LEVELS = 6
MAPS = [("Desert", "DesertMode", 0), ("Jungle", "JungleMode", 1), ("Compound", "GamePlay", 2)]
FPS = 60
AIM_EVERY = 2       # frames between view updates (30 a second)
SENSE_EVERY = 6     # frames between looks at the world (10 a second)
TRACE = os.environ.get("BOT_TRACE") == "1"  # the bot's state at every look, on stderr

# reaction: seconds from first sight to the first shot; turn: degrees a
# second at most; aim_error: degrees (it wanders like a hand); fire_cone:
# how far off the body (degrees at 10 m) he still pulls the trigger;
# notice_cone: half the angle of the view in which he notices a rifleman
# (one who hurt him in the last 1.5 s is noticed anywhere); engage: metres;
# cover_hp: backs off out of sight below this; kit_hp: the kit below this;
# seek_cover: fights from cover, one awake rifleman at a time (below).
NOVICE = dict(name="novice", reaction=0.6, turn=140.0, aim_error=2.0, fire_cone=4.0, notice_cone=60.0,
              engage=55.0, cover_hp=120.0, kit_hp=150.0, strafe=False, head_within=0.0, grenades=False,
              burst=0.5, burst_pause=0.35, tactical_reload=False, cover_reload=False, seek_cover=False)
EXPERT = dict(name="expert", reaction=0.2, turn=540.0, aim_error=0.3, fire_cone=1.0, notice_cone=100.0,
              engage=80.0, cover_hp=130.0, kit_hp=160.0, strafe=True, head_within=30.0, grenades=True,
              burst=0.35, burst_pause=0.15, tactical_reload=True, cover_reload=True, seek_cover=True)
BOTS = {"novice": NOVICE, "expert": EXPERT}
WEAPONS = ["Hands", "Pistol", "SMG", "AssaultRifle", "Shotgun", "SniperRifle", "MachineGun"]


class DriverError(RuntimeError):
    pass


class Drive:
    def __init__(self, exe, seed):
        self.p = subprocess.Popen([exe, "--temp-data", "--seed", str(seed)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True, bufsize=1)

    def __call__(self, op, **kw):
        kw["op"] = op
        self.p.stdin.write(json.dumps(kw) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise DriverError("the driver ended")
        r = json.loads(line)
        if not r["ok"]:
            raise DriverError(f"{kw}: {r['error']}")
        return r["value"]

    def try_(self, op, **kw):
        try:
            return self(op, **kw)
        except DriverError:
            return None

    def close(self):
        try:
            self.p.stdin.close()
        except OSError:
            pass
        self.p.wait()


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def norm(v):
    return math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


def flat_dist(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def yaw_pitch(v):
    return math.degrees(math.atan2(v[0], v[2])), math.degrees(math.atan2(v[1], math.hypot(v[0], v[2])))


def direction(yaw, pitch):
    y, p = math.radians(yaw), math.radians(pitch)
    return [math.sin(y) * math.cos(p), math.sin(p), math.cos(y) * math.cos(p)]


def wrap(a):
    return (a + 180.0) % 360.0 - 180.0


def loadout(chapter, level):
    """What a player who wins the levels in order holds: the pistol (free) in
    the first chapter's first two levels, then the assault rifle (4000
    coins, paid by those two wins). The weapon index is the store's gun + 1."""
    return 1 if chapter == 0 and level < 2 else 3


class Bot:
    def __init__(self, d, skill, rng):
        self.d, self.s, self.rng = d, skill, rng
        self.yaw = self.pitch = 0.0
        self.err_yaw = self.err_pitch = 0.0
        self.target = None          # path of the rifleman engaged
        self.aim_goal = None
        self.seen_since = {}        # path -> time he came into sight
        self.part = {}              # path -> the part last seen: "chest" or "head"
        self.last_seen = {}         # path -> last time a look met him
        self.engage = skill["engage"]
        self.enemies = {}           # path -> the last `ai` reply, the living only
        self.faction = {}
        self.dead = set()
        self.fire_down = False
        self.fire_since = 0.0
        self.fire_rest_until = 0.0
        self.stick = [0.0, 0.0]
        self.stick_down = False
        self.move = None
        self.path = []
        self.path_goal = None
        self.path_at = -10.0
        self.cover_until = 0.0
        self.cover_from = None
        self.strafe_dir = 1.0
        self.strafe_until = 0.0
        self.last_pos = None
        self.stuck_clock = 0.0
        self.stuck_times = 0
        self.wander = None
        self.hp_before = None
        self.hurt_at = -10.0
        self.kit_used = False
        self.grenade_at = -10.0
        self.grenades_thrown = 0
        self.player = None
        self.eye = None
        self.now = 0.0
        self.list_at = -10.0
        self.kill_count = 0
        self.target_kill = 0
        self.c4_needed = False
        self.c4_state = "none"      # none, planting, done
        self.c4_clock = 0.0
        self.c4_point = None
        self.c4_refuge = None       # where he waits for the charge: 15 m back the way he came
        self.start = None
        self.semi_auto = False
        self.spot = None            # the expert's place in cover, and until when he keeps to it
        self.spot_until = 0.0
        self.spot_search_at = -10.0
        self.view = None            # (rifleman, place he can be seen from, until when)
        self.near_unseen = 0.0      # seconds spent near the rifleman walked to without seeing him

    # --- the buttons and the stick ---
    def set_stick(self, x, y):
        x, y = max(-1.0, min(1.0, x)), max(-1.0, min(1.0, y))
        if abs(x) < 0.05 and abs(y) < 0.05:
            self.move = None
            if self.stick_down:
                self.d.try_("pointer", name="MoveStick", event="up")
                self.stick_down = False
                self.stick = [0.0, 0.0]
            return
        if not self.stick_down:
            if self.d.try_("pointer", name="MoveStick", event="down") is None:
                return  # the touch controls are hidden (a panel, the charge)
            self.stick_down = True
            self.stick = [0.0, 0.0]
        dx, dy = (x - self.stick[0]) * 100.0, (y - self.stick[1]) * 100.0
        if abs(dx) > 1 or abs(dy) > 1:
            if self.d.try_("pointer", name="MoveStick", event="drag", dx=dx, dy=dy) is None:
                self.stick_down = False
                return
            self.stick = [x, y]

    def move_towards(self, world_dir, speed=1.0):
        # The stick is read in the view's frame: up is the view's heading.
        # Kept and set again after each turn of the view, so the walk keeps
        # its way in the world while the view turns.
        self.move = (world_dir, speed)
        y = math.radians(self.yaw)
        fwd = (math.sin(y), math.cos(y))
        right = (math.cos(y), -math.sin(y))
        l = math.hypot(world_dir[0], world_dir[2])
        if l < 1e-3:
            self.set_stick(0, 0)
            return
        wx, wz = world_dir[0] / l, world_dir[2] / l
        self.set_stick((wx * right[0] + wz * right[1]) * speed, (wx * fwd[0] + wz * fwd[1]) * speed)

    def fire(self, on):
        if on and not self.fire_down:
            if self.d.try_("pointer", name="btnFire", event="down") is not None:
                self.fire_down = True
                self.fire_since = self.now
                self.regrip()
        elif not on and self.fire_down:
            self.d.try_("pointer", name="btnFire", event="up")
            self.fire_down = False

    def regrip(self):
        # The driver has one pointer, and a press elsewhere takes it off the
        # stick: the stick is taken again from its centre.
        if self.stick_down:
            self.stick_down = False
            self.stick = [0.0, 0.0]
            if self.move is not None:
                self.move_towards(*self.move)

    def press(self, button):
        if self.d.try_("pointer", name=button, event="down") is None:
            return False
        self.regrip()
        self.d("frames", n=2)
        self.d.try_("pointer", name=button, event="up")
        return True

    # --- the world as the player sees it ---
    def sense(self):
        d = self.d
        self.player = d("player")
        self.eye = d("transform", path="/Player/Camera")["position"]
        if self.now - self.list_at > 2.0:
            self.list_at = self.now
            listed = d("objects", component="AI")
            for path in listed:
                if path not in self.faction:
                    self.faction[path] = d("field", path=path, component="AI", field="faction")
            # Paratroopers all bear one name: once the body of the first is
            # gone the name finds the next.
            for path in [p for p in self.dead if p in listed]:
                a = d.try_("ai", path=path)
                if a is not None and a["state"] != "dead":
                    self.dead.discard(path)
        live = {}
        for path, faction in self.faction.items():
            if faction != 0 or path in self.dead:
                continue
            a = d.try_("ai", path=path)
            if a is None or a["state"] == "dead":
                self.dead.add(path)
                continue
            live[path] = a
        self.enemies = live
        hp = self.player["hitPoints"]
        if self.hp_before is not None and hp < self.hp_before - 0.5:
            self.hurt_at = self.now
        self.hp_before = hp

    def visible(self, path, a):
        """A ray from the eyes meets his chest, or his head over a wall
        (then he is aimed at the head)."""
        chest = [a["position"][0], a["position"][1] + 1.2, a["position"][2]]
        to = sub(chest, self.eye)
        dist = norm(to)
        if dist > self.engage or dist < 0.3:
            return False
        ty, _ = yaw_pitch(to)
        shooting = a["state"] == "attack" and a["targetVisible"] and self.now - self.hurt_at < 1.5
        if abs(wrap(ty - self.yaw)) > self.s["notice_cone"] and not shooting:
            return False
        for part, lift in (("chest", 1.2), ("head", 1.62)):
            pt = [a["position"][0], a["position"][1] + lift, a["position"][2]]
            to = sub(pt, self.eye)
            hit = self.d("raycast", **{"from": self.eye, "dir": to, "distance": norm(to) + 1.0})
            if hit and hit["object"].startswith(path + "/"):
                self.part[path] = part
                return True
        return False

    # --- decisions ---
    def nearest(self, candidates):
        me = self.player["position"]
        best, bd = None, 1e9
        for p in candidates:
            dd = flat_dist(self.enemies[p]["position"], me)
            if dd < bd:
                best, bd = p, dd
        return best, bd

    def walk_to(self, goal, speed=1.0):
        me = self.player["position"]
        feet = [me[0], me[1] - 0.9, me[2]]
        if (self.path_goal is None or flat_dist(goal, self.path_goal) > 2.0 or self.now - self.path_at > 1.5
                or not self.path):
            r = self.d.try_("navpath", **{"from": feet, "to": list(goal)})
            self.path = r["corners"][1:] if r else [list(goal)]
            self.path_goal, self.path_at = list(goal), self.now
        while len(self.path) > 1 and flat_dist(self.path[0], me) < 1.0:
            self.path.pop(0)
        nxt = self.path[0] if self.path else goal
        if self.wander and self.now < self.wander[1]:
            nxt = [me[0] + self.wander[0][0] * 5, me[1], me[2] + self.wander[0][2] * 5]
        self.move_towards(sub(nxt, me), speed)
        if TRACE:
            print(f"   walk me={[round(x, 1) for x in me]} nxt={[round(x, 1) for x in nxt]} goal={[round(x, 1) for x in goal]} path={len(self.path)}", file=sys.stderr)
        # Stuck against something: a jump, and the path asked again.
        if self.last_pos is not None and flat_dist(me, self.last_pos) < 0.02 * SENSE_EVERY:
            self.stuck_clock += SENSE_EVERY / FPS
        else:
            self.stuck_clock = 0.0
        self.last_pos = me
        if self.stuck_clock > 1.5:
            self.stuck_clock = 0.0
            self.stuck_times += 1
            self.press("btnJump")
            self.path = []
            if self.stuck_times >= 3:
                # Still held: a few seconds in a direction of his own.
                self.stuck_times = 0
                a = self.rng.uniform(0, 2 * math.pi)
                self.wander = ([math.sin(a), 0, math.cos(a)], self.now + 2.5)
        return nxt

    def look_along(self, point):
        ty, tp = yaw_pitch(sub(point, self.eye))
        return ty, max(-20.0, min(20.0, tp))

    # --- the expert's cover: from where he stands, or from a place near by,
    # no more than one awake rifleman has a clear line on him ---
    AWAKE = ("attack", "hunt", "alert", "flinch")

    def awake(self):
        return [p for p, a in self.enemies.items() if a["state"] in self.AWAKE]

    def exposed(self, eye, paths, reach=46.0):
        """How many of the riflemen `paths` have a clear line to a head at
        `eye`: a ray from there meets the rifleman first (as a player judges
        from the scenery and where the minimap puts them)."""
        n = 0
        for p in paths:
            a = self.enemies[p]
            chest = [a["position"][0], a["position"][1] + 1.4, a["position"][2]]
            to = sub(chest, eye)
            dist = norm(to)
            if dist > reach or dist < 0.3:
                continue
            hit = self.d("raycast", **{"from": eye, "dir": to, "distance": dist + 1.0})
            if hit and hit["object"].startswith(p + "/"):
                n += 1
        return n

    def find_spot(self, threats, most):
        """The nearest place within 10 m that he can walk to and where at
        most `most` of the threats can see him, or None."""
        me = self.player["position"]
        feet = [me[0], me[1] - 0.9, me[2]]
        lift = self.eye[1] - feet[1]
        best, best_len = None, 1e9
        for r in (2.5, 4.0, 6.0, 8.5):
            for k in range(12):
                ang = 2 * math.pi * (k + (0.5 if r in (4.0, 8.5) else 0.0)) / 12
                goal = [feet[0] + math.sin(ang) * r, feet[1], feet[2] + math.cos(ang) * r]
                path = self.d.try_("navpath", **{"from": feet, "to": goal})
                if not path or not path["reached"] or path["length"] > 1.8 * r + 1.0 or path["length"] >= best_len:
                    continue
                end = path["end"]
                if self.exposed([end[0], end[1] + lift - 0.2, end[2]], threats) <= most:
                    best, best_len = end, path["length"]
            if best is not None:
                return best
        return None

    def refuge_from(self, here, dist=15.0):
        """The point `dist` metres along the walkable way from `here` back
        to the start (clear of the charge's blast, and no long walk with
        his back to the yard)."""
        if self.start is None:
            return None
        path = self.d.try_("navpath", **{"from": [here[0], here[1] - 0.9, here[2]], "to": self.start})
        pts = path["corners"] if path else [here, self.start]
        left = dist
        for a, b in zip(pts, pts[1:]):
            seg = flat_dist(a, b)
            if seg >= left:
                t = left / max(seg, 1e-6)
                return [a[0] + (b[0] - a[0]) * t, a[1], a[2] + (b[2] - a[2]) * t]
            left -= seg
        return list(self.start)

    def find_view(self, p):
        """The nearest place 6 to 20 m from rifleman p that he can walk to
        and see p from, or None."""
        me = self.player["position"]
        feet = [me[0], me[1] - 0.9, me[2]]
        lift = self.eye[1] - feet[1]
        a = self.enemies[p]["position"]
        best, best_len = None, 1e9
        for r in (6.0, 10.0, 14.0, 20.0):
            for k in range(16):
                ang = 2 * math.pi * k / 16
                goal = [a[0] + math.sin(ang) * r, feet[1], a[2] + math.cos(ang) * r]
                path = self.d.try_("navpath", **{"from": feet, "to": goal})
                if not path or not path["reached"] or path["length"] >= best_len:
                    continue
                end = path["end"]
                if self.exposed([end[0], end[1] + lift - 0.2, end[2]], [p]):
                    best, best_len = end, path["length"]
            if best is not None:
                return best
        return None

    def keep_cover(self, hp, reloading):
        """Expert: when more than one awake rifleman (or, hurt or
        reloading, any) can see him where he stands, he goes to the nearest
        place where fewer can, and fights from there one at a time. True
        while he walks to such a place."""
        s = self.s
        threats = self.awake()
        if self.spot is not None and (self.now > self.spot_until or not threats):
            self.spot = None
        if self.spot is None and threats and self.now - self.spot_search_at > 1.0:
            weak = hp < s["cover_hp"] or reloading
            here = self.exposed(self.eye, threats)
            if here >= 2 or (weak and here >= 1):
                self.spot_search_at = self.now
                spot = self.find_spot(threats, 0 if weak else 1)
                if spot is not None:
                    self.spot, self.spot_until = spot, self.now + (3.0 if weak else 2.0)
        if self.spot is None:
            return False
        me = self.player["position"]
        if flat_dist(me, self.spot) < 0.7:
            self.set_stick(0, 0)
            self.last_pos = None
            return False  # there: he fights whoever he can see from it
        self.walk_to(self.spot)
        self.last_pos = None
        return True

    def think(self):
        """Once per look at the world: what to do until the next look."""
        s = self.s
        me = self.player["position"]
        hp = self.player["hitPoints"]
        if not self.kit_used and hp < s["kit_hp"]:
            self.press("btnHealthKit")
            self.kit_used = True
        # What is in sight; one missed look (a ray through a gap) does not
        # make him forget a rifleman he saw a moment ago.
        for p, a in self.enemies.items():
            if self.visible(p, a):
                self.last_seen[p] = self.now
                self.seen_since.setdefault(p, self.now)
        for p in list(self.seen_since):
            if p not in self.enemies or self.now - self.last_seen.get(p, -10.0) > 0.5:
                del self.seen_since[p]
        seen = list(self.seen_since)
        reloading = self.player["reloading"]
        if s["seek_cover"]:
            if self.target not in seen:
                self.target, _ = self.nearest(seen)
            if self.keep_cover(hp, reloading):
                # On the way to cover he shoots only what is in his face.
                if self.target is not None:
                    self.aim_goal = None
                else:
                    nxt = self.path[0] if self.path else self.spot
                    self.aim_goal = self.look_along([nxt[0], self.eye[1], nxt[2]])
                return
        elif seen and (hp < s["cover_hp"] or (s["cover_reload"] and reloading)) and self.now >= self.cover_until:
            self.cover_until = self.now + (2.5 if reloading else 4.0)
            self.cover_from = [sum(self.enemies[p]["position"][i] for p in seen) / len(seen) for i in range(3)]
        # He stays on the rifleman he is fighting while he is in sight.
        if self.target not in seen:
            self.target, _ = self.nearest(seen)
        if (s["tactical_reload"] and not seen and self.player["ammo"] is not None and self.player["reserve"]
                and self.player["ammo"] < 10 and not reloading):
            self.press("btnReload")
        self.aim_goal = None
        in_cover = self.now < self.cover_until and self.cover_from is not None
        if in_cover:
            # Backs off the way he came (along the walkable ground: straight
            # away could run him off the edge of the map), facing the threat.
            self.walk_to(self.start if self.start is not None else me)
            self.aim_goal = self.look_along(self.cover_from)
            self.last_pos = None
            return
        if self.target is not None:
            if s["grenades"] and self.try_grenade(seen):
                return
            if self.spot is not None:
                self.set_stick(0, 0)
            elif s["strafe"]:
                if self.now >= self.strafe_until:
                    self.strafe_dir = -self.strafe_dir
                    self.strafe_until = self.now + self.rng.uniform(0.6, 1.4)
                y = math.radians(self.yaw)
                self.move_towards([math.cos(y) * self.strafe_dir, 0, -math.sin(y) * self.strafe_dir], 0.6)
            else:
                self.set_stick(0, 0)
            self.last_pos = None
            return
        self.fire(False)
        if self.spot is not None and flat_dist(me, self.spot) < 0.7:
            # In cover with nobody in sight: he lets them come to him, for a while.
            self.set_stick(0, 0)
            threats = self.awake()
            if threats:
                p, _ = self.nearest(threats)
                self.aim_goal = self.look_along(self.enemies[p]["position"])
            return
        # Nobody in sight: to the nearest rifleman on the minimap, or to the charge's place.
        # The charge first (it may open the way to them); then away from it
        # until it has gone off.
        goal = None
        if self.c4_needed and self.c4_state == "none" and self.c4_point is not None:
            goal = self.c4_point
        elif self.c4_state == "done" and self.now - self.c4_clock < 17.0 and self.c4_refuge is not None:
            goal = self.c4_refuge
        elif self.enemies and self.kill_count < self.target_kill:
            p, dist = self.nearest(list(self.enemies))
            goal = self.enemies[p]["position"]
            # Near him and still not in sight (on a roof, behind a wall the
            # path ends at): to a place he can be seen from.
            self.near_unseen = self.near_unseen + SENSE_EVERY / FPS if dist < 10.0 else 0.0
            if self.view is not None and (self.view[0] != p or self.now > self.view[2]):
                self.view = None
            if self.view is None and self.near_unseen > 3.0:
                self.near_unseen = 0.0
                spot = self.find_view(p)
                if spot is not None:
                    self.view = (p, spot, self.now + 12.0)
            if self.view is not None:
                goal = self.view[1]
        if goal is None:
            self.set_stick(0, 0)
            return
        nxt = self.walk_to(goal)
        self.aim_goal = self.look_along([nxt[0], self.eye[1], nxt[2]])

    def try_grenade(self, seen):
        if self.now - self.grenade_at < 4.0 or not self.player["grenades"] or self.grenades_thrown >= 3:
            return False
        me = self.player["position"]
        for p in seen:
            c = self.enemies[p]["position"]
            dist = flat_dist(c, me)
            if not 10.0 <= dist <= 22.0:
                continue
            if not any(q != p and flat_dist(self.enemies[q]["position"], c) < 4.0 for q in self.enemies):
                continue
            # A 14 m/s throw: the angle that lands it there.
            k = min(1.0, dist * 9.81 / (14.0 * 14.0))
            pitch = math.degrees(0.5 * math.asin(k)) - 4.0
            yaw, _ = yaw_pitch(sub(c, self.eye))
            self.yaw, self.pitch = yaw, pitch
            self.d("aimdir", dir=direction(yaw, pitch))
            self.fire(False)
            self.press("btnGrenade")
            self.grenade_at = self.now
            self.grenades_thrown += 1
            return True
        return False

    def aim_and_fire(self, dt):
        """Every view update: turns towards the goal at the turn rate, with
        the hand's error, and pulls the trigger when on the body."""
        s = self.s
        goal = None
        a = self.enemies.get(self.target) if self.target is not None else None
        if a is not None:
            head = (s["head_within"] > 0 and flat_dist(a["position"], self.eye) < s["head_within"]) or \
                self.part.get(self.target) == "head"
            pt = [a["position"][0], a["position"][1] + (1.62 if head else 1.15), a["position"][2]]
            ty, tp = yaw_pitch(sub(pt, self.eye))
            k = min(1.0, dt * 3.0)
            self.err_yaw += (self.rng.gauss(0, s["aim_error"]) - self.err_yaw) * k
            self.err_pitch += (self.rng.gauss(0, s["aim_error"] * 0.6) - self.err_pitch) * k
            goal = (ty + self.err_yaw, tp + self.err_pitch)
        elif self.aim_goal is not None:
            goal = self.aim_goal
        if goal is not None:
            step = s["turn"] * dt
            dy, dp = wrap(goal[0] - self.yaw), goal[1] - self.pitch
            self.yaw = wrap(self.yaw + max(-step, min(step, dy)))
            self.pitch += max(-step, min(step, dp))
            self.d("aimdir", dir=direction(self.yaw, self.pitch))
            if self.move is not None:
                self.move_towards(*self.move)
        if a is None or self.now < self.cover_until:
            self.fire(False)
            return
        ready = self.now - self.seen_since.get(self.target, self.now) >= s["reaction"]
        ty, tp = yaw_pitch(sub(pt, self.eye))
        off = math.hypot(wrap(ty - self.yaw), tp - self.pitch)
        dist = max(10.0, flat_dist(a["position"], self.eye))
        cone = max(s["fire_cone"] * 10.0 / dist, 0.6)  # a body looks smaller further off
        if self.fire_down and (self.semi_auto or self.now - self.fire_since > s["burst"]):
            self.fire(False)
            self.fire_rest_until = self.now + (0.1 if self.semi_auto else s["burst_pause"])
            return
        if TRACE:
            print(f"   aim {self.target} ready={ready} off={off:.2f} cone={cone:.2f} dist={dist:.0f}", file=sys.stderr)
        self.fire(ready and off <= cone and self.now >= self.fire_rest_until)


def c4_step(bot):
    """The charge, once the kills are made: at its place the ready button
    shows; the activation button is held until the code is typed in."""
    d = bot.d
    if bot.c4_state == "none":
        if d("active", name="btnC4Ready"):
            bot.fire(False)
            bot.set_stick(0, 0)
            d("click", name="btnC4Ready")
            d("frames", n=2)
            d("pointer", name="btnC4Activate", event="down")
            bot.c4_state = "planting"
            bot.c4_clock = bot.now
    elif bot.c4_state == "planting":
        if d("global", field="isC4buttonPress") or bot.now - bot.c4_clock > 12:
            d.try_("pointer", name="btnC4Activate", event="up")
            bot.c4_state = "done"
            bot.c4_clock = bot.now
            bot.c4_refuge = bot.refuge_from(bot.player["position"])


def play(job):
    exe, bot_name, map_prefix, scene, chapter, level, seed = job
    rng = random.Random(seed * 7919 + chapter * 101 + level * 13 + (0 if bot_name == "novice" else 1))
    d = Drive(exe, seed)
    result = dict(bot=bot_name, map=map_prefix, chapter=chapter, level=level, seed=seed)
    try:
        gun = loadout(chapter, level)
        d("call", **{"class": "StoredArrays", "operation": "SetIntArray", "args": ["PurchasedItem", [0, 1, gun - 1]]})
        d("prefs.set", key="currentGun", int=gun)
        d("global", field="currentChapterPlay", value=chapter)
        d("global", field="selectedlevel", value=level)
        d("load", scene=scene)
        d("frames", n=1)
        bot = Bot(d, BOTS[bot_name], rng)
        bot.target_kill = d("global", field="targetKill")
        # A level with a charge's place: the charge opens the way to a yard.
        places = d("objects", component="TargetPlace")
        bot.c4_needed = bool(places)
        bot.c4_point = d("transform", path=places[0])["position"] if places else None
        if bot_name == "expert":
            bot.engage = 35.0 if gun == 1 else 45.0  # he knows how far his gun carries, and picks his fights
        bot.semi_auto = bool(d("field", path="/Player/Camera/Weapons/" + WEAPONS[gun], component="WeaponBehavior",
                               field="semiAuto"))
        limit = d("global", field="levelTime") + 30
        d("click", name="btnStart")
        d("frames", n=2)
        bot.yaw, bot.pitch = yaw_pitch(d("transform", path="/Player/Camera")["forward"])
        bot.start = d("player")["position"]
        t0 = d("time")["time"]
        frame = 0
        outcome = None
        while outcome is None:
            if frame % SENSE_EVERY == 0:
                clock = d("time")
                bot.now = clock["time"] - t0
                if d("global", field="isSuccess"):
                    outcome = "won"
                elif d("global", field="isGameOver"):
                    outcome = "lost"
                elif bot.now > limit:
                    outcome = "stuck"
                if outcome:
                    break
                if d("global", field="isLastBullet"):
                    # The last kill's shot plays out.
                    bot.fire(False)
                    bot.set_stick(0, 0)
                    d("frames", n=SENSE_EVERY)
                    frame += SENSE_EVERY
                    continue
                if clock["timeScale"] == 0:
                    # A panel that stops time: the video offers get NOT NOW
                    # (after the half second in which the panel takes no press).
                    bot.fire(False)
                    bot.set_stick(0, 0)
                    d("run", seconds=0.6)
                    for panel in ("RecoverHealth", "RecoverGrenade", "PauseMenu"):
                        if d.try_("active", path="/MissionUI/Canvas/" + panel):
                            btn = "btnResume" if panel == "PauseMenu" else "btnNotNow"
                            d.try_("click", path=f"/MissionUI/Canvas/{panel}/{btn}")
                    d("frames", n=1)
                    continue
                bot.kill_count = d("global", field="totalKill")
                bot.sense()
                if bot.c4_needed and bot.c4_state != "done":
                    c4_step(bot)
                if bot.c4_state != "planting":
                    bot.think()
                if TRACE:
                    pl = bot.player
                    print(f"{bot.now:6.1f} pos={[round(x, 1) for x in pl['position']]} hp={pl['hitPoints']:.0f} "
                          f"ammo={pl['ammo']}/{pl['reserve']} yaw={bot.yaw:.0f} kills={bot.kill_count} "
                          f"target={bot.target} live={len(bot.enemies)} cover={bot.now < bot.cover_until} "
                          f"stick={[round(x, 2) for x in bot.stick]} c4={bot.c4_state}", file=sys.stderr)
                    on_him = [(q.rsplit("/", 1)[-1], round(flat_dist(a["position"], pl["position"])), a["engaged"])
                              for q, a in bot.enemies.items() if a["state"] == "attack" and a["targetVisible"]]
                    if bot.hurt_at == bot.now:
                        print("   hurt by " + str(d.try_("field", path="/MissionUI/Hud", component="IndicatorDamage", field="otherTransform")), file=sys.stderr)
                    print(f"   on him: {on_him} seen: {[q.rsplit('/', 1)[-1] for q in bot.seen_since]}", file=sys.stderr)
            if bot.c4_state != "planting" and frame % AIM_EVERY == 0:
                bot.aim_and_fire(AIM_EVERY / FPS)
            d("frames", n=AIM_EVERY)
            frame += AIM_EVERY
        p = d("player")
        result.update(outcome=outcome, won=outcome == "won", seconds=round(bot.now, 1),
                      health=round(p["hitPoints"], 1), kills=d("global", field="totalKill"), target=bot.target_kill)
    except DriverError as e:
        result.update(outcome="error", won=False, error=str(e)[:300])
    finally:
        d.close()
    return result


def parse_levels(chosen):
    if chosen == "all":
        return [(m, s, c, l) for m, s, c in MAPS for l in range(LEVELS)]
    out = []
    for part in chosen.split(";"):
        name, _, lv = part.partition(":")
        m = next(x for x in MAPS if x[0].lower() == name.lower())
        levels = [int(x) for x in lv.split(",")] if lv else range(LEVELS)
        out += [(m[0], m[1], m[2], l) for l in levels]
    return out


def table(results):
    rows = {}
    for r in results:
        rows.setdefault((r["chapter"], r["map"], r["level"]), {}).setdefault(r["bot"], []).append(r)
    lines = ["| chapter | map | level | kills | novice wins | time (s) | health | expert wins | time (s) | health |",
             "|---|---|---|---|---|---|---|---|---|---|"]
    for (chapter, m, level), by in sorted(rows.items()):
        any_run = next(iter(by.values()))[0]
        cells = [str(chapter), m, str(level + 1), str(any_run.get("target", ""))]
        for b in ("novice", "expert"):
            rs = by.get(b, [])
            won = [r for r in rs if r["won"]]
            if not rs:
                cells += ["", "", ""]
                continue
            cells.append(f"{len(won)}/{len(rs)}")
            cells.append(f"{sum(r['seconds'] for r in won) / len(won):.0f}" if won else "-")
            cells.append(f"{sum(r['health'] for r in won) / len(won):.0f}" if won else "-")
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description="Scripted players for the difficulty table.")
    ap.add_argument("--driver", default="build/release/apps/rifleman-drive")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--bots", default="novice,expert")
    ap.add_argument("--levels", default="all", help='"all", or e.g. "Desert:0,1;Jungle"')
    ap.add_argument("--json", help="write every run's result to this file")
    args = ap.parse_args()
    exe = os.path.abspath(args.driver)
    jobs = [(exe, b, m, s, c, l, seed) for b in args.bots.split(",") for (m, s, c, l) in parse_levels(args.levels)
            for seed in range(args.first_seed, args.first_seed + args.seeds)]
    started = time.time()
    results = []
    with multiprocessing.Pool(args.jobs) as pool:
        for r in pool.imap_unordered(play, jobs):
            results.append(r)
            print(json.dumps(r), file=sys.stderr, flush=True)
    results.sort(key=lambda r: (r["bot"], r["chapter"], r["level"], r["seed"]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    print(table(results))
    print(f"\n{len(jobs)} runs in {time.time() - started:.0f} s with {args.jobs} jobs")


if __name__ == "__main__":
    main()
