#include "platform/render/SkinnedMeshRenderer.h"

namespace rifle {

RIFLEMAN_COMPONENT(SkinnedMeshRenderer);

}  // namespace rifle
