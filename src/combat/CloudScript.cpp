/*
 * Moves one cloud left in fixed steps until it passes the edge, then has EnvironmentScript spawn
 * its successor before destroying itself.
 */
#include "combat/CloudScript.h"

#include "combat/EnvironmentScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

RIFLEMAN_COMPONENT(CloudScript);

void CloudScript::Describe(TypeInfo<CloudScript>& t) { t.field("velocityValue", &CloudScript::velocityValue); }

// Replaces any speed set in the scene. At -1.5, a cloud going from x 15 to -15 takes 20 s.
void CloudScript::Start() { velocityValue = Random::Range(-3.0f, 0.0f); }

void CloudScript::FixedUpdate() {
    if (gone_) return;
    // A cloud with a body drifts by its velocity; one without is moved here.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Vec3(velocityValue, 0, 0));
    else transform()->Translate(Vec3(velocityValue * Time::deltaTime, 0, 0), Transform::Space::World);
    if (transform()->localPosition().x > kLeftEdge) return;
    // Set before the hand-over, so a further FixedUpdate on this object cannot ask for a second
    // cloud.
    gone_ = true;
    if (GameObject* env = GameObject::Find("Env"))
        if (auto* sky = env->GetComponent<EnvironmentScript>()) sky->CreateClouds();
    Destroy(gameObject());
}
