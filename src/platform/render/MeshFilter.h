#pragma once
// The mesh a MeshRenderer on the same object draws: a primitive name
// ("cube") or an OBJ asset path.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Mesh.h"

namespace rifle {

class MeshFilter : public Component {
public:
    MeshRef mesh;

    static void Describe(TypeInfo<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }
};

}  // namespace rifle
