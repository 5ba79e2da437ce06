#pragma once
// Keeps an object (a trail, a marker) turned towards its target.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class BulletLookAt : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> target;

    void Update() override;

    static void Describe(rifle::TypeInfo<BulletLookAt>& t);
};
