/*
 * Registers both probe components so scene files can name them by type.
 */
#include "anim/AnimProbe.h"

RIFLEMAN_COMPONENT(AnimProbe);
RIFLEMAN_COMPONENT(PingOnly);
