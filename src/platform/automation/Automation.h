#pragma once
// The automation driver's command table. Each command is one JSON object
// with an "op"; its handler returns the reply's value or throws
// CommandError, which becomes {"ok": false, "error": ...}. Services add
// their own commands from their own files in this folder:
//
//   RIFLEMAN_DRIVER_COMMAND("click", [](const Json& cmd) -> Json { ... });

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

class GameObject;
class Component;

struct CommandError : TextError {
    using TextError::TextError;
};

using CommandHandler = std::function<Json(const Json& cmd)>;

class Automation {
public:
    static bool Register(const char* op, CommandHandler handler);
    static const CommandHandler* Find(std::string_view op);
    static std::vector<std::string> Ops();

    // Runs one command and returns the reply object.
    static Json Execute(const Json& cmd);

    // One line of a script or of stdin. Blank lines and "//" comments are
    // skipped (`skipped`); anything else gets exactly one reply line, always
    // valid UTF-8, whatever bytes the line held. `problem` says which
    // scenario expectation failed ("" when none did); with `check` a failed
    // command is a problem too.
    struct LineResult {
        bool skipped = false;
        std::string reply;
        std::string problem;
    };
    // Running out of memory anywhere in a line is its error, never an abort.
    static LineResult RunLine(std::string_view line, bool check);

    // The most frames one frames or run command may ask for (an hour at 60
    // frames a second): a mistyped count is an error, not a hung driver.
    static constexpr long long kMaxFramesPerCommand = 216000;
    // The limit in force (the fuzz target lowers it to stay fast).
    static long long MaxFramesPerCommand();
    static void SetMaxFramesPerCommand(long long n);

    // The driver's fixed frame time; frames and run use it.
    static float FrameTime();
    static void SetFrameTime(float dt);
    static void RunFrames(long long n);
    // Starts collecting log lines for the "log" command.
    static void StartLogCapture();
    static std::vector<Json> TakeLogLines();
    static bool QuitRequested();
    static void RequestQuit();

    // Compares a reply value with an expectation from a scenario script:
    // objects match when every expected key matches (extra keys are fine),
    // numbers within 1e-4 (relative), everything else exactly.
    static bool Matches(const Json& actual, const Json& expected);

    // Helpers for handlers; each throws CommandError naming what is missing.
    static const Json& Require(const Json& cmd, const char* key);
    static std::string RequireString(const Json& cmd, const char* key);
    static double RequireNumber(const Json& cmd, const char* key);
    // The object named by "name" or "path" (active or not, first in
    // hierarchy order across the loaded scenes).
    static GameObject* RequireObject(const Json& cmd);
    // The component of type "component" on that object.
    static Component* RequireComponent(const Json& cmd, GameObject* go);
};

}  // namespace rifle

#ifndef RIFLEMAN_CAT
#define RIFLEMAN_CAT2(a, b) a##b
#define RIFLEMAN_CAT(a, b) RIFLEMAN_CAT2(a, b)
#endif
#define RIFLEMAN_DRIVER_COMMAND(op, ...) \
    [[maybe_unused]] static const bool RIFLEMAN_CAT(rifleman_command_, __LINE__) = ::rifle::Automation::Register(op, __VA_ARGS__)
