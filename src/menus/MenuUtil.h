#pragma once
// Small helpers the menu components share: switching designer-wired screen
// objects, the click and go sounds, and the saved-data accessor.

#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "state/GameData.h"
#include "state/SoundManager.h"

namespace menus {

// A screen object left empty in the scene is simply not switched.
inline void SetShown(const rifle::Ref<rifle::GameObject>& screen, bool shown) {
    if (rifle::GameObject* g = screen.get()) g->SetActive(shown);
}

inline void Click(const rifle::Ref<SoundManager>& sounds) {
    if (SoundManager* s = sounds.get()) s->btnClickSound();
}

inline void Go(const rifle::Ref<SoundManager>& sounds) {
    if (SoundManager* s = sounds.get()) s->btnGOSound();
}

// GameData.Instance lives in the Splash scene; a menu started without it
// fails its call with this error (logged by the engine) instead of crashing.
inline GameData& Data() {
    if (!GameData::Instance) throw std::runtime_error("GameData has no live instance (the Splash scene holds it)");
    return *GameData::Instance;
}

}  // namespace menus
