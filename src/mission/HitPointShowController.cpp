/*
 * Turns the shared isHited flag into a marker on screen. The flag holds no count, so several hits
 * before the next Update share one marker.
 */
#include "mission/HitPointShowController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(HitPointShowController);

void HitPointShowController::Describe(TypeInfo<HitPointShowController>& t) {
    t.field("parent", &HitPointShowController::parent)
        .field("hitPointPrefeb", &HitPointShowController::hitPointPrefeb)
        .field("genPos", &HitPointShowController::genPos)
        .field("tempObj", &HitPointShowController::tempObj)
        .operation("DestroyObj", &HitPointShowController::DestroyObj);
}

void HitPointShowController::Update() {
    // A marker carries this component only for DestroyObj: with no
    // templates of its own it leaves the hit to the HUD's controller.
    if (!GlobalConstant::isHited || hitPointPrefeb.empty()) return;
    // Cleared before the spawn, so a spawn that yields nothing is not tried again next frame.
    GlobalConstant::isHited = false;
    // The index stays inside the list because the size is passed as an upper bound that Range must
    // leave out.
    const Template& pick = hitPointPrefeb[static_cast<size_t>(Random::Range(0, static_cast<int>(hitPointPrefeb.size())))];
    GameObject* marker = Instantiate(pick, genPos.get());
    if (!marker) return;
    marker->transform()->SetParent(parent.get(), true);
    tempObj = marker;
}

void HitPointShowController::DestroyObj() { DestroyImmediate(gameObject()); }
