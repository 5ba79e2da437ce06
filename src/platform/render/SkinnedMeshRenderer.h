#pragma once
// Stands in for an animated character's renderer until skinning exists: a
// mesh name and materials, shown and hidden like any renderer.

#include <string>

#include "platform/render/Renderer.h"

namespace rifle {

class SkinnedMeshRenderer : public Renderer {
public:
    std::string mesh;

    static void Describe(TypeInfo<SkinnedMeshRenderer>& t) {
        DescribeRenderer(t);
        t.field("mesh", &SkinnedMeshRenderer::mesh);
    }
};

}  // namespace rifle
