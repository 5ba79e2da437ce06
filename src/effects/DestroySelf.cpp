/*
 * Leaves the wait to the engine's delayed Destroy, requested on enabling.
 */
#include "effects/DestroySelf.h"

#include "platform/engine/GameObject.h"

RIFLEMAN_COMPONENT(DestroySelf);

void DestroySelf::OnEnable() { rifle::Destroy(gameObject(), kDelay); }
