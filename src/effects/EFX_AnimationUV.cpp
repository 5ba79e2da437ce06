/*
 * Registers the component; starting and updating are inherited from AnimationUV unchanged.
 */
#include "effects/EFX_AnimationUV.h"

RIFLEMAN_COMPONENT(EFX_AnimationUV);
