/*
 * Puts a player, a floor and optional extra objects into a running engine for framework tests.
 * SetUp writes the project file and starts the engine, then a test calls LoadArena, which joins
 * pieces of JSON text into one scene and loads it. The accessors look objects up by path on each
 * call, so they follow a reload, while a pointer kept from before it may be dead. AimAt needs the
 * arena in place, as it uses the camera and look component without a null check.
 */
#pragma once
// A small arena built from scene text: a floor, the player (capsule, look,
// input, camera, weapon set with empty hands, a rifle and a shotgun) and
// whatever enemies a test adds. Helpers aim and press the named buttons.

#include <string>

#include "EngineFixture.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/ExplosiveObject.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/InputControl.h"
#include "platform/framework/LocationDamage.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/framework/SmoothMouseLook.h"
#include "platform/framework/WeaponBehavior.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"

class FrameworkFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Written before StartEngine, so that the engine comes up with the tags, layers and
        // collision rules that the scene text below relies on.
        WriteFile("scenes/project.json",
                  R"({"scenes": ["First"], "tags": ["Player", "Enemy", "NPC", "heli", "scene"],
                      "layers": {"Player": 8, "Bullets": 9},
                      "physics": {"ignoreLayerCollisions": [["Player", "Bullets"]]}})");
        StartEngine();
    }

    // The player at the origin (feet on the floor), looking along +z.
    static std::string PlayerObject(int control = 1) {
        // The capsule is 1.8 high and centred at y 0.9, so its feet are at 0, level with the top
        // of the floor. The camera sits 0.75 above that centre, at 1.65. The weapon paths spell
        // out the whole hierarchy, so renaming an object here means changing them and the
        // accessors below.
        return R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0.9, 0], "components": [
            {"type": "Rigidbody", "mass": 70}, {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8},
            {"type": "InputControl", "control": )" + std::to_string(control) + R"(},
            {"type": "SmoothMouseLook", "cameraTransform": "/Player/Camera", "smoothSpeed": 0},
            {"type": "FPSPlayer", "hitPoints": 100, "maximumHitPoints": 100, "cameraTransform": "/Player/Camera"}],
          "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0.75, 0], "components": [{"type": "Camera"}],
            "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons", "firstWeapon": 1,
                "weaponOrder": ["/Player/Camera/Weapons/Hands", "/Player/Camera/Weapons/Rifle", "/Player/Camera/Weapons/Shotgun"]}],
              "children": [
                {"name": "Hands"},
                {"name": "Rifle", "components": [{"type": "WeaponBehavior", "damage": 25, "fireRate": 10, "spread": 0,
                   "bulletsPerClip": 5, "bulletsLeft": 5, "ammo": 7, "maxAmmo": 7, "reloadTime": 1, "recoilPitch": 0, "recoilYaw": 0}]},
                {"name": "Shotgun", "components": [{"type": "WeaponBehavior", "damage": 10, "pellets": 8, "spread": 4,
                   "fireRate": 1, "semiAuto": true, "recoilPitch": 0, "recoilYaw": 0}]}]}]}]})";
    }

    // An enemy standing at `pos` facing the player at the origin.
    static std::string EnemyObject(const std::string& name, const std::string& pos, const std::string& tag = "Enemy",
                                   int faction = 0, float hp = 100) {
        // `pos` is spliced in as a JSON array, such as "[0, 0, 10]", while `name` and `tag` go
        // between quotes unescaped. The yaw of 180° turns the enemy towards -z, so it faces the
        // player when placed on the +z axis. `hp` sets both the current and the maximum hit
        // points, and `tag` goes on the root and on both hit colliders.
        return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + pos +
               R"(, "rotation": [0, 180, 0], "components": [
            {"type": "CharacterDamage", "hitPoints": )" + std::to_string(hp) + R"(, "maximumHitPoints": )" + std::to_string(hp) +
               R"(, "removeTime": 0},
            {"type": "AI", "faction": )" + std::to_string(faction) + R"(, "reactionTime": 0.2, "thinkInterval": 0.05}],
          "children": [
            {"name": "Torso", "tag": ")" + tag + R"(", "position": [0, 1.2, 0], "components": [
              {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.6, 0.8, 0.4]},
              {"type": "LocationDamage", "damageMultiplier": 1}]},
            {"name": "Head", "tag": ")" + tag + R"(", "position": [0, 1.8, 0], "components": [
              {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.15},
              {"type": "LocationDamage", "damageMultiplier": 3}]}]})";
    }

    void LoadArena(const std::string& extraObjects, int control = 1) {
        std::string objs = R"({"name": "Floor", "tag": "scene", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [80, 1, 80]}]}, )" + PlayerObject(control);
        // `extraObjects` is one or more JSON objects separated by commas, with none at either end.
        // The comma is added only when there is something to follow it, since a trailing one would
        // be malformed JSON.
        if (!extraObjects.empty()) objs += ", " + extraObjects;
        LoadScene(R"({"name": "Arena", "objects": [)" + objs + "]}");
        // Lets the new objects go through two frames before the test acts on them.
        Frames(2);
    }

    rifle::GameObject* Obj(const std::string& path) { return engine().FindAny(path); }
    // Gives null if the path finds no object, and otherwise whatever GetComponent returns.
    template <class T> T* Get(const std::string& path) {
        rifle::GameObject* go = Obj(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    rifle::FPSPlayer* player() { return Get<rifle::FPSPlayer>("/Player"); }
    rifle::PlayerWeapons* weapons() { return Get<rifle::PlayerWeapons>("/Player/Camera/Weapons"); }
    rifle::WeaponBehavior* rifle_() { return Get<rifle::WeaponBehavior>("/Player/Camera/Weapons/Rifle"); }

    // Turns the view at the point at once.
    void AimAt(const rifle::Vec3& p) {
        rifle::Transform* cam = Obj("/Player/Camera")->transform();
        // The direction is taken from the camera, not the player's centre, which lies 0.75 lower.
        // The point must differ from the camera's position, or the direction would have no length.
        Get<rifle::SmoothMouseLook>("/Player")->LookAlong(p - cam->position());
    }
    // Holds a named button for `frames` frames, then lets go for one.
    void Press(const std::string& button, int frames = 1) {
        auto* in = rifle::GetSystem<rifle::InputSystem>();
        in->SetButton(button, true);
        Frames(frames);
        in->SetButton(button, false);
        // The extra frame lets the engine see the button released, so that a following Press
        // counts as a new one. A call therefore takes `frames` + 1 frames.
        Frames(1);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s is 30 frames, even if the
    // division gives 29.9999.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
};
