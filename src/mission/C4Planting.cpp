/*
 * Carries a C4 charge from planting to explosion, keeping its progress in GamePlayFields and
 * GlobalConstant rather than in this class. Ready opens the planting state, Plant starts the
 * typing routine, and TypeAndDrop drops the charge and sets the fuse time. Countdown takes
 * deltaTime off that fuse on each call and, once it is used up, calls Explode, which frees the
 * wall and sets the partner's active flag.
 */
#include "mission/C4Planting.h"

#include <cmath>
#include <cstdio>

#include "mission/GamePlayFields.h"
#include "mission/MissionScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "state/GlobalConstant.h"

using namespace rifle;
using G = GlobalConstant;

namespace {
// The general number format: no trailing zeros, 0 shows "0".
std::string GeneralNumber(float v) {
    // Seven significant digits at most: 15.0f prints as "15" and 2.5f as "2.5".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
}  // namespace

void C4Planting::Start() {
    if (Text* t = f_.timerText.get()) t->text = GeneralNumber(G::C4DestroyTime);
}

void C4Planting::Ready() {
    MissionScreen::Show(f_.touchControls, false);
    MissionScreen::Show(f_.c4ReadyBtn, false);
    G::isInC4State = true;
    MissionScreen::ClickSound(f_.soundmanager);
    f_.isClickOnC4 = true;
    // The C4 state's own controls: the activation button to hold and the
    // way back to the gun. Both go again when the planting ends, when the
    // player goes back to the gun, and at game over.
    MissionScreen::Show(f_.c4ActivationBtn, true);
    MissionScreen::Show(f_.btnChangeToGunControll, true);
}

void C4Planting::BackToGun() {
    G::isInC4State = false;
    MissionScreen::Show(f_.c4ActivationBtn, false);
    PutDeviceAway();
    MissionScreen::Show(f_.btnChangeToGunControll, false);
    MissionScreen::Show(f_.touchControls, true);
    MissionScreen::ClickSound(f_.soundmanager);
}

void C4Planting::Countdown() {
    // The label shows the time left before this frame's share is taken off,
    // so the frame that reaches 0 still shows 1.
    if (G::C4DestroyTime > 0) {
        shownTimer_.Show(f_.timerText, std::lround(G::C4DestroyTime));
        G::C4DestroyTime -= Time::deltaTime;
        G::C4Exlosion = false;
        // Armed on every burning frame and cleared by Explode, so the charge goes off once; with
        // no time left and this flag clear, Countdown does nothing.
        f_.isExploded = true;
    } else if (f_.isExploded) {
        Explode();
    }
}

void C4Planting::Explode() {
    f_.isExploded = false;
    MissionScreen::Show(f_.TimerObj, false);
    shownTimer_.Forget();
    G::C4Exlosion = true;
    ++G::totalc4exploded;
    const int id = G::c4pointId;
    // The same id picks the point's object and its wall. Each list is checked separately, negative
    // ids included, so a gap in one is logged and the remaining steps still run.
    if (id >= 0 && static_cast<std::size_t>(id) < f_.C4PointList.size()) MissionScreen::Show(f_.C4PointList[id], false);
    else Log::Error("GamePlay: C4 point " + std::to_string(id) + " is not in C4PointList");
    G::isInC4State = false;
    if (id >= 0 && static_cast<std::size_t>(id) < f_.Walls.size()) {
        if (GameObject* wall = f_.Walls[id].get())
            for (Rigidbody* body : wall->GetComponentsInChildren<Rigidbody>(true)) body->SetKinematic(false);
    } else {
        Log::Error("GamePlay: C4 point " + std::to_string(id) + " has no entry in Walls");
    }
    G::isPartnerAIActive = true;
}

void C4Planting::Plant() {
    // Needs Ready to have run and no charge dropped yet; TypeAndDrop sets isC4buttonPress.
    if (!f_.isClickOnC4 || G::isC4buttonPress) return;
    if (PlayerWeapons* w = f_.playerWeapons.get())
        if (Animator* a = w->C4anim.get()) a->SetBool("Start", true);
    // Repeated calls while typing stop here, so the routine is not started a second time.
    if (f_.isStarttext) return;
    if (PlayerWeapons* w = f_.playerWeapons.get()) w->C4On();
    f_.isStarttext = true;
    owner_.StartCoroutine("PlayText");
}

Routine C4Planting::TypeAndDrop() {
    // One key sound and a 0.3 s wait per element of story: 20 elements delay the drop by about 6
    // s, and an empty story drops at once.
    for (std::size_t i = 0; i < f_.story.size(); ++i) {
        if (AudioSource* s = f_.audioSourceType.get()) {
            s->clip = f_.typeSoundClip;
            s->Play();
        }
        co_await WaitForSeconds(kTypeStepSeconds);
    }
    MissionScreen::Show(f_.c4ReadyBtn, false);
    if (Animator* a = f_.anim.get()) a->SetBool("IsDrop", true);
    MissionScreen::Show(f_.c4ActivationBtn, false);
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        if (f_.C4Model) Instantiate(f_.C4Model, player->transform()->position(), QuatIdentity());
        else Log::Error("GamePlay: C4Model is not set; no charge to drop");
    }
    PutDeviceAway();
    MissionScreen::Show(f_.TimerObj, true);
    // This is what sets Countdown going: 15 is above 0, so its next call begins to burn the fuse.
    // It happens even when no player or model was found for the drop.
    G::C4DestroyTime = kFuseSeconds;
    G::isC4buttonPress = true;
    MissionScreen::Show(f_.c4ActivationBtn, false);
    MissionScreen::Show(f_.btnChangeToGunControll, false);
    MissionScreen::Show(f_.touchControls, true);
}

void C4Planting::PutDeviceAway() {
    if (PlayerWeapons* w = f_.playerWeapons.get()) w->C4Off();
}
