#!/usr/bin/env python3
"""Writes each mission level's rifleman settings into its level template
(scenes/templates/<Map>Level<N>.template.json): an override of the AI and
NPCAttack fields below on every rifleman the level places (not the
paratroopers, who keep their template's). The values are the difficulty
tuning measured with the scripted players (docs/difficulty.md); a field a
level leaves out keeps the Rifleman template's value.

  scripts/tune-riflemen.py [--root DIR]    # DIR holds scenes/ (default: .)
"""

import argparse
import json
import os

# The fields this script owns, by component. The template's values:
# AI reactionTime 0.4, engageAtOnce 0 (no cap); NPCAttack damage 7,
# accuracy 0.5, accuracyFullRange 10, accuracyHalfRange 30.
OWNED = {
    "AI": ("reactionTime", "engageAtOnce"),
    "NPCAttack": ("damage", "accuracy", "accuracyFullRange", "accuracyHalfRange"),
}

# Per map, one entry per level (0..5): {component: {field: value}}.
TUNING = {
    "Desert": [
        {},
        {"AI": {"engageAtOnce": 2}, "NPCAttack": {"damage": 5, "accuracy": 0.4}},
        {"NPCAttack": {"damage": 9, "accuracy": 0.55}},
        {"NPCAttack": {"damage": 13, "accuracy": 0.6, "accuracyFullRange": 15}},
        {"AI": {"engageAtOnce": 3}, "NPCAttack": {"damage": 12, "accuracy": 0.6, "accuracyFullRange": 15}},
        {"AI": {"engageAtOnce": 2}, "NPCAttack": {"damage": 11, "accuracy": 0.6, "accuracyFullRange": 20}},
    ],
    "Jungle": [
        {},
        {},
        {"NPCAttack": {"damage": 9, "accuracy": 0.55}},
        {"NPCAttack": {"damage": 13, "accuracy": 0.6, "accuracyFullRange": 15}},
        {"AI": {"engageAtOnce": 3}, "NPCAttack": {"damage": 12, "accuracy": 0.6, "accuracyFullRange": 15}},
        {"AI": {"engageAtOnce": 2}, "NPCAttack": {"damage": 11, "accuracy": 0.6, "accuracyFullRange": 20}},
    ],
    "Compound": [
        {},
        {},
        {"NPCAttack": {"damage": 9, "accuracy": 0.55}},
        {"NPCAttack": {"damage": 13, "accuracy": 0.6, "accuracyFullRange": 15}},
        {"AI": {"engageAtOnce": 3}, "NPCAttack": {"damage": 14, "accuracy": 0.6, "accuracyFullRange": 15}},
        {"AI": {"engageAtOnce": 2}, "NPCAttack": {"damage": 11, "accuracy": 0.6, "accuracyFullRange": 20}},
    ],
}


def tune(path, settings):
    with open(path) as f:
        t = json.load(f)
    for group in t["children"]:
        if group["name"] != "Enemies":
            continue
        for e in group["children"]:
            if e.get("template") != "Rifleman":
                continue
            overrides = e.get("overrides", [])
            for comp, fields in OWNED.items():
                entry = next((o for o in overrides if o.get("component") == comp and "path" not in o), None)
                if entry is not None:
                    for k in fields:
                        entry["fields"].pop(k, None)
                want = settings.get(comp, {})
                if want:
                    if entry is None:
                        entry = {"component": comp, "fields": {}}
                        overrides.append(entry)
                    entry["fields"].update(want)
                if entry is not None and not entry["fields"]:
                    overrides.remove(entry)
            if overrides:
                e["overrides"] = overrides
            else:
                e.pop("overrides", None)
    with open(path, "w") as f:
        f.write(json.dumps(t, indent=1) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=".")
    args = ap.parse_args()
    for prefix, levels in TUNING.items():
        for level, settings in enumerate(levels):
            unknown = {c for c in settings} - set(OWNED) | {
                k for c, fs in settings.items() for k in fs if k not in OWNED.get(c, ())}
            assert not unknown, (prefix, level, unknown)
            tune(os.path.join(args.root, "scenes", "templates", f"{prefix}Level{level}.template.json"), settings)


if __name__ == "__main__":
    main()
