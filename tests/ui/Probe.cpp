/*
 * Registers Probe as a component, so scene files can name it.
 */
#include "ui/Probe.h"

RIFLEMAN_COMPONENT(Probe);
