/*
 * Schedules the destruction of its own object when it starts.
 */
#include "mission/DestroyScorePoint.h"

#include "platform/engine/GameObject.h"

using namespace rifle;

RIFLEMAN_COMPONENT(DestroyScorePoint);

void DestroyScorePoint::Start() { Destroy(gameObject(), kLifetime); }
