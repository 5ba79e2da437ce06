/*
 * Hands the delay to the engine once at start, so no timer runs here.
 */
#include "effects/MGE_destroyThisTimed.h"

#include "platform/engine/GameObject.h"

RIFLEMAN_COMPONENT(MGE_destroyThisTimed);

void MGE_destroyThisTimed::Start() { rifle::Destroy(gameObject(), destroyTime); }
