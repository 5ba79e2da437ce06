/*
 * Registers the chapter table component, whose single field is described in its header.
 */
#include "menus/LevelData.h"

RIFLEMAN_COMPONENT(LevelData);
