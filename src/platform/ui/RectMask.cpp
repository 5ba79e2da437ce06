#include "platform/ui/RectMask.h"

namespace rifle {

RIFLEMAN_COMPONENT(RectMask);

}  // namespace rifle
