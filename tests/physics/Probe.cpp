/*
 * Registers Probe here, outside the header that several tests include.
 */
#include "physics/PhysicsFixture.h"

RIFLEMAN_COMPONENT(Probe);
