/*
 * Keeps the shot-camera choice in the preferences store, with no copy held here, and reads this
 * frame's input for a skip.
 */
#include "combat/ShotCamera.h"

#include "platform/engine/KeyValueStore.h"
#include "platform/input/Input.h"

using namespace rifle;

RIFLEMAN_CLASS(ShotCamera);

void ShotCamera::Describe(TypeInfo<ShotCamera>& t) {
    t.staticOperation("Enabled", &ShotCamera::Enabled).staticOperation("SetEnabled", &ShotCamera::SetEnabled);
}

// An unset key reads as 1, and any non-zero value counts as on.
bool ShotCamera::Enabled() { return Prefs().GetInt(kKey, 1) != 0; }

void ShotCamera::SetEnabled(bool on) { Prefs().SetInt(kKey, on ? 1 : 0); }

bool ShotCamera::SkipPressed() {
    if (Input::GetMouseButtonDown(0) || Input::GetButtonDown("Jump")) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}
