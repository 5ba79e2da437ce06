// The driver's input commands: hold and release named buttons, set axes.
// They act like the platform feeding input between frames: what they set
// shows from the next frame on.

#include "platform/automation/Automation.h"
#include "platform/input/InputSystem.h"

namespace rifle {
namespace {

InputSystem& RequireInput() {
    InputSystem* s = GetSystem<InputSystem>();
    if (!s) throw CommandError("the input system is not part of this build");
    return *s;
}

std::string Known(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

RIFLEMAN_DRIVER_COMMAND("button", [](const Json& cmd) -> Json {
    InputSystem& in = RequireInput();
    std::string name = Automation::RequireString(cmd, "name");
    if (!in.HasButton(name)) throw CommandError("no button named '" + name + "' (known: " + Known(in.ButtonNames()) + ")");
    std::string state = Automation::RequireString(cmd, "state");
    if (state == "down") in.RepressButton(name);
    else if (state == "held") in.SetButton(name, true);
    else if (state == "up") in.SetButton(name, false);
    else throw CommandError("\"state\" must be down, held or up, not '" + state + "'");
    return nullptr;
});

RIFLEMAN_DRIVER_COMMAND("axis", [](const Json& cmd) -> Json {
    InputSystem& in = RequireInput();
    std::string name = Automation::RequireString(cmd, "name");
    if (!in.HasAxis(name)) throw CommandError("no axis named '" + name + "' (known: " + Known(in.AxisNames()) + ")");
    in.SetAxis(name, static_cast<float>(Automation::RequireNumber(cmd, "value")));
    return nullptr;
});

}  // namespace
}  // namespace rifle
