// The "active" command: reads whether an object is active in the hierarchy,
// and with "value" first sets the object's own active flag, as the game
// switches a level's set-up off and on.

#include "platform/automation/Automation.h"
#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_DRIVER_COMMAND("active", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    if (auto it = cmd.find("value"); it != cmd.end()) {
        if (!it->is_boolean()) throw CommandError("\"value\" must be true or false");
        go->SetActive(it->get<bool>());
    }
    return go->activeInHierarchy();
});

}  // namespace rifle
