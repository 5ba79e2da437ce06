/*
 * Sets up a component that has no behaviour of its own.
 */
#include "effects/particleCollisionDetection.h"

RIFLEMAN_COMPONENT(particleCollisionDetection);
