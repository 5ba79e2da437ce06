/*
 * Turns the object to face its target every frame; without a target it keeps its last rotation.
 */
#include "combat/BulletLookAt.h"

using namespace rifle;

RIFLEMAN_COMPONENT(BulletLookAt);

void BulletLookAt::Describe(TypeInfo<BulletLookAt>& t) { t.field("target", &BulletLookAt::target); }

void BulletLookAt::Update() {
    if (Transform* t = target.get()) transform()->LookAt(*t);
}
