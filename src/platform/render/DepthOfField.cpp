/*
 * Invokes the component macro for DepthOfField, which is otherwise header-only.
 */
#include "platform/render/DepthOfField.h"

namespace rifle {

RIFLEMAN_COMPONENT(DepthOfField);

}  // namespace rifle
