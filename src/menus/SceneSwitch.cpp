/*
 * Wipes the saved data if asked to, then schedules the scene change.
 */
#include "menus/SceneSwitch.h"

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

using namespace rifle;

RIFLEMAN_COMPONENT(SceneSwitch);

void SceneSwitch::Describe(TypeInfo<SceneSwitch>& t) {
    t.field("time", &SceneSwitch::time)
        .field("isClearPrefrence", &SceneSwitch::isClearPrefrence)
        .operation("Switch", &SceneSwitch::Switch);
}

void SceneSwitch::Start() {
    if (isClearPrefrence) {
        Log::Info("Clearing all saved data");
        Prefs().DeleteAll();
    }
    // The string matches the operation name registered in Describe, so a rename must change both.
    Invoke("Switch", static_cast<float>(time));
}

void SceneSwitch::Switch() { SceneManager::LoadScene(1); }
