/*
 * Registers Recorder from one source file, because several tests include its header.
 */
#include "engine/Recorder.h"

RIFLEMAN_COMPONENT(Recorder);
