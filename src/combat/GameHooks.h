#pragma once
// How the game bends the first-person framework: installed with every
// engine (see GameHooks.cpp), removed when it goes.

#include "platform/framework/FrameworkHooks.h"

void InstallGameHooks(rifle::FrameworkHooks& hooks);
