#pragma once
// A placeholder on particle systems: it does nothing at start, per frame or
// when particles collide.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class particleCollisionDetection : public rifle::Component {
public:
    static void Describe(rifle::TypeInfo<particleCollisionDetection>&) {}
};
