/*
 * Scales its object every frame by `speed` times the frame time, so growth is independent of the
 * frame rate.
 */
#include "effects/EFX_Slash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_Slash);

void EFX_Slash::Update() {
    Vec3 s = transform()->localScale();
    s.x += speed.x * Time::deltaTime;
    s.y += speed.y * Time::deltaTime;
    if (s.y < 0) s.y = 0;
    transform()->SetLocalScale(s);
}
