#pragma once
// Draws the mesh of the object's MeshFilter with its materials.

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rifle {

class MeshRenderer : public Renderer {
public:
    // The MeshFilter's mesh, or null.
    MeshRef mesh() const;

    static void Describe(TypeInfo<MeshRenderer>& t) { DescribeRenderer(t); }
};

}  // namespace rifle
