/*
 * Looks up the sibling MeshFilter at each call, so a newly assigned mesh is picked up without
 * caching.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace rifle {

RIFLEMAN_COMPONENT(MeshRenderer);

MeshRef MeshRenderer::mesh() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

}  // namespace rifle
