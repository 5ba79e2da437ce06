#pragma once
// The mission frame that the render benchmark measures and the picture
// tests draw: JungleMode's largest level (level 6: the biggest environment,
// the most riflemen, the helicopter, water, shadows), started through the
// driver as a player starts it, on a headless engine; and the fight the
// benchmarks add to a mission frame to make it busy.

#include <memory>
#include <string>

#include "platform/automation/Automation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/framework/WeaponBehavior.h"

namespace rifle::missionframe {

// No window, no log echo, saved data in memory, the driver's 1/60 s frame.
inline std::unique_ptr<Engine> MakeHeadlessEngine() {
    Log::SetEcho(false);
    Application::SetHeadless(true);
    Automation::SetFrameTime(1.0f / 60.0f);
    EngineOptions o;
    o.useDataDir = false;
    return std::make_unique<Engine>(o);
}

// Loads the level, presses its start button and runs `frames` frames more.
// "" once it runs; else the driver line that failed and its reply.
inline std::string StartLargestLevel(int frames) {
    const std::string lines[] = {R"({"op":"global","field":"currentChapterPlay","value":1})",
                                 R"({"op":"global","field":"selectedlevel","value":5})",
                                 R"({"op":"load","scene":"JungleMode"})",
                                 R"({"op":"frames","n":2})",
                                 R"({"op":"click","name":"btnStart"})",
                                 R"({"op":"frames","n":)" + std::to_string(frames) + "}"};
    for (const std::string& line : lines) {
        const Json reply = Automation::Execute(Json::parse(line));
        if (!reply.value("ok", false)) return line + ": " + reply.dump();
    }
    return "";
}

// One frame of the busy fight, before the engine's frame: every gun in the
// player's hands fires if it may (flash, shell, tracer, impacts; its
// magazine kept full), and on every 60th frame an explosion (pool entry 18:
// fireball, smoke, sparks, debris, dust, light) goes off 12 m ahead.
inline void FireAndExplode(FPSPlayer& player, long long frame) {
    if (PlayerWeapons* w = player.GetComponentInChildren<PlayerWeapons>())
        for (WeaponBehavior* gun : w->gameObject()->GetComponentsInChildren<WeaponBehavior>())
            if (gun->isActiveAndEnabled()) {
                gun->bulletsLeft = gun->bulletsPerClip;
                gun->Fire();
            }
    if (frame % 60 == 0 && ObjectPool::Instance) {
        const Transform* t = player.transform();
        ObjectPool::Instance->SpawnPooledObj(18, t->position() + t->forward() * 12.0f, QuatIdentity());
    }
}

}  // namespace rifle::missionframe
