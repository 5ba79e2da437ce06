#pragma once
// The engine every benchmark runs on: in-memory saved data, no log echo.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

inline std::unique_ptr<rifle::Engine> MakeBenchEngine() {
    rifle::Log::SetEcho(false);
    rifle::EngineOptions o;
    o.useDataDir = false;
    return std::make_unique<rifle::Engine>(o);
}
