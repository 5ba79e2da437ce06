#pragma once
// Receives the gun display animation's "AnimEventCall" event and passes it
// to the store.

#include "menus/Store.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class AnimEventHandler : public rifle::Component {
public:
    rifle::Ref<Store> store;

    void AnimEventCall();

    static void Describe(rifle::TypeInfo<AnimEventHandler>& t);
};
