#include "mission/EnemyActionHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EnemyActionHandler);

void EnemyActionHandler::Describe(TypeInfo<EnemyActionHandler>& t) {
    t.field("enemyAIObj", &EnemyActionHandler::enemyAIObj)
        .field("isRun", &EnemyActionHandler::isRun)
        .operation("SearchEnemy", &EnemyActionHandler::SearchEnemy);
}

void EnemyActionHandler::Start() { Invoke("SearchEnemy", 2.0f); }

void EnemyActionHandler::SearchEnemy() {
    enemyAIObj.clear();
    // The partner is an AI too, on the player's side: hunting the player
    // would only send him running into the player's line of fire.
    for (AI* ai : FindObjectsOfType<AI>())
        if (ai->faction != kPlayersSide) enemyAIObj.push_back(ai);
}

void EnemyActionHandler::Update() {
    if (!GlobalConstant::isFirstShootFire || isRun) return;
    isRun = true;
    Log::Info("Active ho gaye hain");
    for (const auto& ref : enemyAIObj)
        if (AI* ai = ref.get()) ai->huntPlayer = true;
}
