#!/usr/bin/env python3
"""Puts the soldiers' models into the character templates: the rifleman
(dressed by map, MapOutfit), the paratrooper under his parachute and the
partner, each a skinned body with its thermal glow, the animator's states,
hit boxes on their bones and the gun on the right hand. Run from the
repository root after the models change (tools/art/characters/make)."""
import json
import math

T = "scenes/templates/%s.template.json"
WHITE = "#ffffff"


def states(model):
    m = "models/%s.glb#" % model
    return [
        {"name": "DeadForward", "clip": m + "DeathForward", "when": ["Dead", "DeathForward"], "loop": False, "fade": 0.15},
        {"name": "Dead", "clip": m + "DeathBack", "when": "Dead", "loop": False, "fade": 0.15},
        {"name": "Land", "clip": m + "Land", "when": "Land", "loop": False, "fade": 0.1},
        {"name": "Descent", "clip": m + "Descent", "when": "Descent", "fade": 0.2},
        {"name": "Hit", "clip": m + "Hit", "when": "Hit", "loop": False, "fade": 0.1},
        {"name": "Run", "clip": m + "Run", "when": "Run", "fade": 0.2},
        {"name": "Walk", "clip": m + "Walk", "when": "Walk", "fade": 0.25},
        {"name": "Crouch", "clip": m + "Crouch", "when": "Crouch", "fade": 0.25},
        {"name": "Idle", "clip": m + "Idle", "fade": 0.25},
        {"name": "Reload", "clip": m + "Reload", "when": "Reload", "layer": 1, "loop": False, "fade": 0.15},
        {"name": "Fire", "clip": m + "Fire", "when": "Fire", "layer": 1, "loop": False, "fade": 0.05},
        {"name": "Aim", "clip": m + "Aim", "when": "Aim", "layer": 1, "fade": 0.2},
    ]


def parameters(descent=False):
    return {"Speed": 0.0, "Walk": False, "Run": False, "Aim": False, "Fire": "trigger", "Hit": "trigger",
            "Reload": "trigger", "Crouch": False, "Dead": False, "DeathForward": False, "Descent": descent, "Land": "trigger"}


def skinned(root, model, enabled=True, thermal=False):
    mat = {"name": "BodyThermal", "shader": "Unlit/SeeThrough", "color": "#fff0c8"} if thermal else {"name": "Body", "color": WHITE}
    c = {"type": "SkinnedMeshRenderer", "mesh": "models/%s.glb#Body" % model, "rootBone": "/%s/Model" % root, "materials": [mat]}
    if not enabled:
        c["enabled"] = False
    return c


# The right hand at rest holds the grip; the gun points forward (+Z).
HAND_R = [0.085, 1.19, 0.375]
BONE_OF = {"Head": "Head", "Torso": "Chest", "Legs": "Hips"}


def wire(name, model, outfit):
    path = T % name
    d = json.load(open(path))
    for c in d["children"]:
        if c["name"] in BONE_OF:
            c["components"] = [x for x in c["components"] if x["type"] != "BoneAttachment"]
            c["components"].append({"type": "BoneAttachment", "skin": "/%s/Model/Body" % name, "bone": BONE_OF[c["name"]]})
        if c["name"] != "Model":
            continue
        comps = [{"type": "Animator", "parameters": parameters(), "states": states(model), "upperBodyRoot": "Spine",
                  "defaultState": "Idle", "fade": 0.2}]
        if outfit:
            comps.append({"type": "MapOutfit", "renderers": ["/%s/Model/Body" % name, "/%s/Model/BodyThermal" % name],
                          "desert": "models/rifleman_desert.glb#Body", "jungle": "models/rifleman_jungle.glb#Body",
                          "compound": "models/rifleman_compound.glb#Body"})
        c["components"] = comps
        kids = []
        gun = next(k for k in c["children"] if k["name"] == "Gun")
        gun["position"] = HAND_R
        gun["components"] = [{"type": "BoneAttachment", "skin": "/%s/Model/Body" % name, "bone": "Hand.R"}]
        for k in gun["children"]:
            if k["name"] == "GunMesh":
                k["position"] = [0, 0.035, 0.16]
                k["scale"] = [0.05, 0.08, 0.72]
            if k["name"] == "Muzzle":
                k["position"] = [0, 0.05, 0.54]
        kids.append({"name": "Body", "components": [skinned(name, model)]})
        kids.append(gun)
        kids.append({"name": "BodyThermal", "components": [skinned(name, model, enabled=False, thermal=True)]})
        c["children"] = kids
    for comp in d["components"]:
        if comp["type"] == "ThermalVissionListner":
            comp["body"] = "/%s/Model/Body" % name
            comp["body_thermal"] = "/%s/Model/BodyThermal" % name
    open(path, "w").write(json.dumps(d, indent=1) + "\n")


def wire_paratrooper():
    path = T % "ParachuteRifleman"
    d = json.load(open(path))
    canopy = d["children"][0]
    canopy.update({"position": [0, 0, 0], "scale": [1, 1, 1]})
    canopy["components"] = [{"type": "MeshFilter", "mesh": "models/paratrooper.glb#Parachute"},
                            {"type": "MeshRenderer", "materials": [{"name": "Canopy", "color": WHITE}]}]
    canopy.pop("children", None)
    trooper = d["children"][1]
    trooper["overrides"] = [o for o in trooper["overrides"] if o.get("path") != "Model"]
    trooper["overrides"].append({"path": "Model", "component": "MapOutfit", "fields": {
        "desert": "models/paratrooper.glb#Body", "jungle": "models/paratrooper.glb#Body", "compound": "models/paratrooper.glb#Body"}})
    trooper["overrides"].append({"path": "Model", "component": "Animator", "fields": {"parameters": parameters(descent=True)}})
    open(path, "w").write(json.dumps(d, indent=1) + "\n")


wire("Rifleman", "rifleman_desert", True)
wire("Partner", "partner", False)
wire_paratrooper()


# ---- the guns in hand -------------------------------------------------------

GUN_FILES = {"Pistol": "pistol", "SMG": "smg", "AssaultRifle": "assault_rifle", "Shotgun": "shotgun",
             "SniperRifle": "sniper_rifle", "MachineGun": "machine_gun", "GrenadeHand": "grenade"}


# How each gun is held in the eye's space (its grip and pitch), as tools/art/guns/guns.py builds it.
HOLD = json.load(open("tools/art/guns/hold.json"))
# How far ahead of the grip and how high each gun's muzzle is (tools/art/guns/guns.py).
MUZZLE = {"Pistol": (0.15, 0.05), "SMG": (0.32, 0.055), "AssaultRifle": (0.62, 0.055), "Shotgun": (0.68, 0.06),
          "SniperRifle": (0.78, 0.055), "MachineGun": (0.75, 0.06), "GrenadeHand": (0.0, 0.05)}


# The gun in hand is drawn by a camera of its own on top of the view
# (WeaponCamera under the player's camera: this layer only, its own field of
# view, depth cleared first), so it never clips into a wall; the player's
# camera draws every other layer.
WEAPON_LAYER = "Weapon"
WEAPON_LAYER_BIT = 10  # scenes/project.json
WEAPON_CAMERA = {"name": "WeaponCamera", "components": [
    {"type": "Camera", "depth": 1, "clearFlags": "Depth", "fieldOfView": 60, "nearClipPlane": 0.02, "farClipPlane": 10,
     "cullingMask": 1 << WEAPON_LAYER_BIT, "followsFieldOfViewSetting": False}]}


def on_weapon_layer(obj):
    obj["layer"] = WEAPON_LAYER
    for k in obj.get("children", []):
        on_weapon_layer(k)


def view_states(gun):
    m = "models/gun_%s.glb#" % gun
    return [
        {"name": "Holster", "clip": m + "Holster", "when": "Holster", "loop": False, "fade": 0.05},
        {"name": "Draw", "clip": m + "Draw", "when": "Draw", "loop": False, "fade": 0.05},
        {"name": "Reload", "clip": m + "Reload", "when": "Reload", "loop": False, "fade": 0.1},
        {"name": "Sprint", "clip": m + "Sprint", "when": "Sprint", "fade": 0.2},
        # Up to the eye over the fade: the scope comes up as the gun gets there.
        {"name": "Aim", "clip": m + "Aim", "when": "Aim", "fade": 0.45},
        {"name": "Walk", "clip": m + "Walk", "when": "Walk", "fade": 0.2},
        {"name": "Idle", "clip": m + "Idle", "fade": 0.2},
        {"name": "Fire", "clip": m + "Fire", "when": "Fire", "layer": 1, "loop": False, "fade": 0.02},
    ]


def view_model(weapon, gun):
    base = "/Player/Camera/Weapons/%s/Model" % weapon
    return {"name": "Model", "components": [
        {"type": "Animator", "parameters": {"Holster": "trigger", "Draw": "trigger", "Fire": "trigger", "Reload": "trigger", "Aim": False,
                                            "Walk": False, "Sprint": False, "Crouch": False},
         "states": view_states(gun), "upperBodyRoot": "Gun", "defaultState": "Idle"}],
        "layer": WEAPON_LAYER,
        "children": [{"name": "View", "layer": WEAPON_LAYER, "components": [
            {"type": "SkinnedMeshRenderer", "mesh": "models/gun_%s.glb#View" % gun, "rootBone": base,
             "materials": [{"name": "View", "color": WHITE}]}]}]}


def wire_player():
    path = T % "Player"
    d = json.load(open(path))
    camera = d["children"][0]
    assert camera["name"] == "Camera"
    cam = next(c for c in camera["components"] if c["type"] == "Camera")
    cam["cullingMask"] = ~(1 << WEAPON_LAYER_BIT)
    camera["children"] = [k for k in camera["children"] if k["name"] != "WeaponCamera"] + [WEAPON_CAMERA]
    weapons = camera["children"][0]
    assert weapons["name"] == "Weapons"
    for w in weapons["children"]:
        if w["name"] in GUN_FILES:
            kids = [k for k in w.get("children", []) if k["name"] not in ("Model", "Hands")]
            kids.insert(0, view_model(w["name"], GUN_FILES[w["name"]]))
            if w["name"] == "SniperRifle":
                kids.append({"name": "Hands"})  # the arms are in the view's mesh; hidden with it when scoped
            # The flash's point at the drawn gun's muzzle: from the grip, turned by the gun's pitch
            # (tools/art/guns/hold.json, as guns.py holds it).
            reach, rise = MUZZLE[w["name"]]
            grip, pitch = HOLD[GUN_FILES[w["name"]]]["grip"], math.radians(HOLD[GUN_FILES[w["name"]]]["pitch"])
            up = rise * math.cos(pitch) - reach * math.sin(pitch)
            ahead = reach * math.cos(pitch) + rise * math.sin(pitch)
            for k in kids:
                if k["name"] == "Muzzle":
                    k["position"] = [grip[0], round(grip[1] + up, 3), round(grip[2] + ahead, 3)]
            w["children"] = kids
            for k in kids:
                on_weapon_layer(k)
        if w["name"] == "Hands":
            for k in w.get("children", []):
                on_weapon_layer(k)
        if w["name"] == "Hands":
            for c4 in w["children"]:
                if c4["name"] != "C4Hand":
                    continue
                for k in c4["children"]:
                    if k["name"] == "Charge":
                        k.update({"position": [0.2, -0.28, 0.4], "rotation": [35, 0, 0], "scale": [1, 1, 1]})
                        k["components"] = [{"type": "MeshFilter", "mesh": "models/gun_c4.glb#World"},
                                           {"type": "MeshRenderer", "materials": [{"name": "Charge", "color": WHITE}]}]
    open(path, "w").write(json.dumps(d, indent=1) + "\n")


def hold_rifle(name):
    """The soldier's gun: the assault rifle's model at the grip in his right hand."""
    path = T % name
    d = json.load(open(path))
    model = next(c for c in d["children"] if c["name"] == "Model")
    gun = next(k for k in model["children"] if k["name"] == "Gun")
    for k in gun["children"]:
        if k["name"] == "GunMesh":
            k.update({"position": [0, 0, 0], "scale": [1, 1, 1]})
            k["components"] = [{"type": "MeshFilter", "mesh": "models/gun_assault_rifle.glb#World"},
                               {"type": "MeshRenderer", "materials": [{"name": "GunMesh", "color": WHITE}]}]
        if k["name"] == "Muzzle":
            k["position"] = [0, 0.055, 0.62]
    open(path, "w").write(json.dumps(d, indent=1) + "\n")


wire_player()
hold_rifle("Rifleman")
hold_rifle("Partner")
