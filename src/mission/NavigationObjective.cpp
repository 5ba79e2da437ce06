/*
 * Registers NavigationObjective with the engine; its fields are described in the header.
 */
#include "mission/NavigationObjective.h"

RIFLEMAN_COMPONENT(NavigationObjective);
