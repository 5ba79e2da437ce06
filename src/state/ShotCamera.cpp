/*
 * Keeps the switch as an int in the key-value store, read afresh on each call.
 */
#include "state/ShotCamera.h"

#include "platform/engine/KeyValueStore.h"

using namespace rifle;

RIFLEMAN_CLASS(ShotCamera);

void ShotCamera::Describe(TypeInfo<ShotCamera>& t) {
    t.staticOperation("Enabled", &ShotCamera::Enabled).staticOperation("SetEnabled", &ShotCamera::SetEnabled);
}

// Any nonzero value counts as on, though SetEnabled writes only 0 or 1.
bool ShotCamera::Enabled() { return Prefs().GetInt(kKey, 1) != 0; }

void ShotCamera::SetEnabled(bool on) { Prefs().SetInt(kKey, on ? 1 : 0); }
