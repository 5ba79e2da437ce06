/*
 * Forwards a named animation event to the store's GunImageChange, and does nothing when no store
 * is set.
 */
#include "menus/AnimEventHandler.h"

#include "platform/engine/GameObject.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AnimEventHandler);

void AnimEventHandler::Describe(TypeInfo<AnimEventHandler>& t) {
    t.field("store", &AnimEventHandler::store).operation("AnimEventCall", &AnimEventHandler::AnimEventCall);
}

void AnimEventHandler::AnimEventCall() {
    if (Store* s = store.get()) s->GunImageChange();
}
