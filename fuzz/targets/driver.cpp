// The driver's command lines: up to 16 lines of any bytes, each answered
// with one reply that is valid JSON. Frame counts are kept small, and the
// screenshot command (it writes files where it is told) is left out.
//
// One engine serves every input. After each input the engine goes back to
// an empty scene with no saved data, no held input and normal time, so an
// input plays the same whatever ran before it, and what it built is freed
// (the fuzzer's leak check then only runs when something really stays).

#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"

namespace {

void ResetEngine(rifle::Engine& engine) {
    engine.FinishPendingLoads();
    const std::vector<rifle::GameObject*> kept = engine.dontDestroyScene().rootObjects();
    for (rifle::GameObject* go : kept) engine.DestroyImmediate(go);
    rifle::fuzz::EmptyScene(engine);
    rifle::Prefs().DeleteAll();
    if (auto* input = rifle::GetSystem<rifle::InputSystem>()) input->ReleaseAll();
    rifle::Time::timeScale = 1;
    rifle::Automation::SetFrameTime(1.0f / 60.0f);
    rifle::Automation::TakeLogLines();
}

int FuzzDriver(const std::uint8_t* data, std::size_t size) {
    static rifle::Engine& engine = [&]() -> rifle::Engine& {
        rifle::Engine& e = rifle::fuzz::SharedEngine();
        rifle::Automation::StartLogCapture();
        rifle::Automation::SetMaxFramesPerCommand(3);
        return e;
    }();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < 16 && !all.empty(); ++n) {
        const std::size_t end = all.find('\n');
        const std::string_view line = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        rifle::Json cmd;
        std::string error;
        if (rifle::ParseJson(line, cmd, error) && cmd.is_object() && cmd.contains("op") && cmd["op"] == "screenshot") continue;
        rifle::Automation::LineResult r = rifle::Automation::RunLine(line, true);
        if (r.skipped) continue;
        rifle::Json reply;
        if (!rifle::ParseJson(r.reply, reply, error) || !reply.is_object() || !reply.contains("ok")) __builtin_trap();
    }
    ResetEngine(engine);
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(driver, FuzzDriver)
