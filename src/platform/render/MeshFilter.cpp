/*
 * Applies the component macro to MeshFilter, whose code is in its header.
 */
#include "platform/render/MeshFilter.h"

namespace rifle {

RIFLEMAN_COMPONENT(MeshFilter);

}  // namespace rifle
