/*
 * Checks that an engine without a data folder runs a frame.
 */
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
TEST(EngineSmoke, Starts) { rifle::Engine e(rifle::EngineOptions{.useDataDir = false}); e.Frame(0.016f); }
