/*
 * Makes falling pieces shed dust through one shared particle system. `Start` collects the bodies
 * once, so bodies added under the roots later give no dust; `Update` then compares each body's
 * speed with that of the frame before and emits a trail, a landing burst or both.
 */
#include "effects/RubbleDust.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

using namespace rifle;

RIFLEMAN_COMPONENT(RubbleDust);

void RubbleDust::Describe(TypeInfo<RubbleDust>& t) {
    t.field("roots", &RubbleDust::roots)
        .field("dust", &RubbleDust::dust)
        .field("trailSpeed", &RubbleDust::trailSpeed)
        .field("trailRate", &RubbleDust::trailRate)
        .field("landDrop", &RubbleDust::landDrop)
        .field("landBurst", &RubbleDust::landBurst);
}

void RubbleDust::Start() {
    if (!dust) dust = GetComponent<ParticleSystem>();
    for (const Ref<GameObject>& root : roots)
        if (GameObject* r = root.get())
            for (Rigidbody* body : r->GetComponentsInChildren<Rigidbody>(true)) pieces_.push_back(Piece{Ref<Rigidbody>(body)});
}

void RubbleDust::Update() {
    ParticleSystem* system = dust.get();
    if (!system) return;
    const float dt = Time::deltaTime;
    for (Piece& p : pieces_) {
        Rigidbody* body = p.body.get();
        if (!body || body->isKinematic() || !body->isActiveAndEnabled()) continue;
        const float speed = glm::length(body->velocity());
        int puffs = 0;
        if (speed > trailSpeed) {
            // Fractions carry over between frames: 5 puffs a second at 60 frames a second owe
            // about 0.083 a frame, so one puff comes out roughly every twelfth frame.
            p.owed += trailRate * dt;
            puffs = static_cast<int>(p.owed);
            p.owed -= static_cast<float>(puffs);
        }
        // With the defaults a fall from 9 to 1 m/s bursts, while 2.5 to 0 does not, as the drop is
        // under 3.
        if (p.speed > trailSpeed && p.speed - speed >= landDrop) puffs += landBurst;
        // Stored only after the landing test, which needs the old speed, and before the skip
        // below, so that frames without puffs are remembered too.
        p.speed = speed;
        if (puffs <= 0) continue;
        // The system is shared, so it has to be moved before each body's puffs.
        system->transform()->SetPosition(body->transform()->position());
        system->Emit(puffs);
    }
}
