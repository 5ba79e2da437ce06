#pragma once
// A background sprite fitted to the main camera's orthographic view:
// `Resize()` (run at start, and bound to an editor action) scales the
// object so its sprite covers the whole view, the x scale 0.02 above the
// exact fit. Without a sprite renderer (or with an empty sprite) it does
// nothing.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class SpriteResize : public rifle::Component {
public:
    void Start() override;
    void Resize();

    static void Describe(rifle::TypeInfo<SpriteResize>& t) { t.operation("Resize", &SpriteResize::Resize); }
};
