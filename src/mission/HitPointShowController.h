#pragma once
// Hit markers: each frame in which the player's shot hurt someone (the
// one-shot isHited) raises one marker, a random pick of the templates,
// spawned at genPos and then moved under parent where it stands. A marker
// removes itself through DestroyObj, bound to the end of its animation.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

class HitPointShowController : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> parent;
    std::vector<rifle::Template> hitPointPrefeb;
    rifle::Ref<rifle::Transform> genPos;

    rifle::Ref<rifle::GameObject> tempObj;  // the last marker raised

    void Update() override;
    void DestroyObj();

    static void Describe(rifle::TypeInfo<HitPointShowController>& t);
};
