/*
 * Runs the charge from values shared through GlobalConstant: Update reads C4DestroyTime for the
 * sound, consumes C4Exlosion to set off the blast, and writes c4Area from the player's distance.
 * Start looks up the player and the ExplosiveObject that Update then works through. A jolt
 * outlasts the frame of the blast, so shaking_ keeps Update calling Shake until the duration is
 * spent, and OnDestroy covers a removal before that.
 */
#include "combat/C4controller.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/render/Camera.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(C4controller);

void C4controller::Describe(TypeInfo<C4controller>& t) {
    t.field("player", &C4controller::player)
        .field("Range", &C4controller::Range)
        .field("ExplosiveObjectComponent", &C4controller::ExplosiveObjectComponent)
        .field("camTransform", &C4controller::camTransform)
        .field("shakeDuration", &C4controller::shakeDuration)
        .field("shakeAmount", &C4controller::shakeAmount)
        .field("decreaseFactor", &C4controller::decreaseFactor)
        .field("clip2", &C4controller::clip2)
        .field("source", &C4controller::source)
        .field("originalPos", &C4controller::originalPos)
        .field("audioChange", &C4controller::audioChange);
}

void C4controller::Start() {
    if (FPSPlayer* p = FPSPlayer::Find()) player = p->gameObject();
    ExplosiveObjectComponent = GetComponent<ExplosiveObject>();
}

void C4controller::Update() {
    GameObject* p = player.get();
    float distance = p ? glm::distance(p->transform()->position(), transform()->position()) : 0.0f;

    AudioSource* s = source.get();
    // audioChange latches on the first frame at or under the alarm time, so the clip starts once
    // and is not restarted every frame.
    if (!audioChange && GlobalConstant::C4DestroyTime <= kAlarmAt) {
        audioChange = true;
        if (s) {
            s->clip = clip2;
            s->Play();
        }
    }
    if (GlobalConstant::C4DestroyTime <= kSilentFrom && s) s->volume = 0.0f;

    // The flag is lowered as it is read, so one raise gives one blast.
    if (GlobalConstant::C4Exlosion) {
        GlobalConstant::C4Exlosion = false;
        // One point more than the charge has left, so 100 hit points take 101 damage, whatever the
        // designer gave it.
        if (ExplosiveObject* charge = ExplosiveObjectComponent.get()) charge->ApplyDamage(charge->hitPoints + 1.0f);
        if (Camera* main = Camera::main()) camTransform = main->transform();
        shaking_ = true;
    }
    if (shaking_) Shake();

    // Without a player the distance above is only a placeholder 0, so c4Area keeps its last value;
    // sound, blast and jolt have already been handled.
    if (!p) return;
    // Told when it changes: the charge sits there for the rest of the mission.
    bool safe = distance > Range;
    // Standing exactly at Range still counts as danger: with 10, a distance of 10 gives false.
    GlobalConstant::c4Area = safe;
    if (lastArea_ != static_cast<int>(safe)) {
        lastArea_ = static_cast<int>(safe);
        char text[48];
        std::snprintf(text, sizeof text, "%gDistance", static_cast<double>(distance));
        Log::Info(text);
        Log::Info(safe ? "IsSafe" : "IsDanger");
    }
}

// The jolt runs its course and leaves the camera where it stood.
void C4controller::Shake() {
    Transform* cam = camTransform.get();
    if (!cam) {
        shaking_ = false;
        return;
    }
    // Each offset starts from originalPos, not from the current position, so the jolts do not add
    // up to a drift. decreaseFactor sets how fast the duration drains: 0.5 at a factor of 2 lasts
    // about 0.25 s.
    if (shakeDuration > 0) {
        cam->SetLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= Time::deltaTime * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        cam->SetLocalPosition(originalPos);
        shaking_ = false;
    }
}

// A charge removed mid-jolt (its blast may take the model with it) puts the
// camera back.
void C4controller::OnDestroy() {
    if (!shaking_) return;
    if (Transform* cam = camTransform.get()) cam->SetLocalPosition(originalPos);
    shaking_ = false;
}
