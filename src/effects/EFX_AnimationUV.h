#pragma once
// The texture-sheet animation under its second name (the same behaviour
// and fields as AnimationUV).

#include "effects/AnimationUV.h"

class EFX_AnimationUV : public AnimationUV {
public:
    static void Describe(rifle::TypeInfo<EFX_AnimationUV>& t) { DescribeSheet(t); }
};
