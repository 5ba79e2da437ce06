/*
 * Keeps one shared hook set, built at the first Hooks() call.
 */
#include "platform/framework/FrameworkHooks.h"

namespace rifle {

FrameworkHooks& Hooks() {
    static FrameworkHooks hooks;
    return hooks;
}

}  // namespace rifle
