/*
 * Applies a steady acceleration to the rigid body on the same object, with the random part drawn
 * once at start.
 */
#include "effects/EFX_Wind.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_Wind);

void EFX_Wind::Start() {
    // The offset goes into `speed` itself, so running this again would vary the already varied
    // value.
    speed += Vec3(Random::Range(-speedRedirect.x, speedRedirect.x), Random::Range(-speedRedirect.y, speedRedirect.y),
                  Random::Range(-speedRedirect.z, speedRedirect.z));
}

void EFX_Wind::Update() {
    // Looked up every frame; while there is no body the wind does nothing.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(body->velocity() + speed * Time::deltaTime);
}
