/*
 * Passes the toggle's value on to ShotCamera and reads it back on enable.
 */
#include "menus/ShotCameraToggle.h"

#include "state/ShotCamera.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ShotCameraToggle);

void ShotCameraToggle::Describe(TypeInfo<ShotCameraToggle>& t) {
    t.field("toggle", &ShotCameraToggle::toggle).operation("SetShotCamera", &ShotCameraToggle::SetShotCamera);
}

void ShotCameraToggle::SetShotCamera(bool on) { ShotCamera::SetEnabled(on); }

void ShotCameraToggle::OnEnable() {
    // Set without notifying, or merely showing the panel could send the value back through
    // SetShotCamera.
    if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(ShotCamera::Enabled());
}
