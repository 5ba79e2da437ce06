/*
 * Passes its own transform to `effects::ReplaceRotationComponents` once, at start.
 */
#include "effects/EFX_Randomrotation.h"

#include "effects/RandomRotation.h"

RIFLEMAN_COMPONENT(EFX_Randomrotation);

void EFX_Randomrotation::Start() { effects::ReplaceRotationComponents(transform()); }
