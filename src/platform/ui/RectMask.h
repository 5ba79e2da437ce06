#pragma once
// Clips its subtree to its own rect: nothing outside takes hits, and the
// renderer scissors it (scroll view viewports).

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class RectMask : public Component {
public:
    static void Describe(TypeInfo<RectMask>&) {}
};

}  // namespace rifle
