/*
 * Scatters short-lived debris in a single pass from Start. The sound comes before the checks on
 * the template and count, so it plays even when no debris is spawned. Each copy then gets its
 * lifetime, size and push in turn.
 */
#include "effects/EFX_ExplosionObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_ExplosionObject);

void EFX_ExplosionObject::Describe(TypeInfo<EFX_ExplosionObject>& t) {
    t.field("Force", &EFX_ExplosionObject::Force)
        .field("Objcet", &EFX_ExplosionObject::Objcet)
        .field("Num", &EFX_ExplosionObject::Num)
        .field("Scale", &EFX_ExplosionObject::Scale)
        .field("ScaleMin", &EFX_ExplosionObject::ScaleMin)
        .field("Sounds", &EFX_ExplosionObject::Sounds)
        .field("LifeTimeObject", &EFX_ExplosionObject::LifeTimeObject)
        .field("postitionoffset", &EFX_ExplosionObject::postitionoffset)
        .field("random", &EFX_ExplosionObject::random);
}

void EFX_ExplosionObject::Start() {
    // Done before any copy exists, so pieces on this layer never collide with each other.
    Physics::IgnoreLayerCollision(kDebrisLayer, kDebrisLayer, true);
    const Vec3 centre = transform()->position();
    if (!Sounds.empty()) {
        const int pick = Random::Range(0, static_cast<int>(Sounds.size()));
        AudioSource::PlayClipAtPoint(Sounds[static_cast<size_t>(pick)], centre);
    }
    if (!Objcet.valid()) return;
    // [1, Num): with Num 1 the range is empty and gives 1.
    if (random) Num = Random::Range(1, Num);
    if (Num <= 0) return;
    const float reach = postitionoffset;
    for (int i = 0; i < Num; ++i) {
        Vec3 offset(Random::Range(-reach, reach), Random::Range(-reach, reach), Random::Range(-reach, reach));
        // With the default reach of 2, each axis lands within 0.2 units of the centre.
        offset /= 10.0f;
        GameObject* copy = Instantiate(Objcet, centre + offset, Random::rotationUniform());
        // Whole sizes only: the defaults give 10 to 19, applied equally to all three axes.
        const int size = Random::Range(ScaleMin, Scale);
        if (!copy) continue;
        Destroy(copy, LifeTimeObject);
        // At 0 or below, the copy keeps the scale it was created with.
        if (Scale > 0) {
            const float s = static_cast<float>(size);
            copy->transform()->SetLocalScale(Vec3(s, s, s));
        }
        if (Rigidbody* body = copy->GetComponent<Rigidbody>())
            body->AddForce(Vec3(Random::Range(-Force.x, Force.x), Random::Range(-Force.y, Force.y), Random::Range(-Force.z, Force.z)));
    }
}
