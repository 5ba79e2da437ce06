#include "platform/framework/Surface.h"

namespace rifle {

RIFLEMAN_COMPONENT(Surface);

}  // namespace rifle
