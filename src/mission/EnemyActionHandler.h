#pragma once
// The alarm: 2 s into the mission it notes every enemy AI in the scene (not
// the partner, who is on the player's side); the player's first shot
// (isFirstShootFire) then sets all of them hunting the player, once.
// Enemies that were inactive at the look-up, or come later, are not alerted.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/AI.h"

class EnemyActionHandler : public rifle::Component {
public:
    static constexpr int kPlayersSide = 1;          // the AI faction of the player and the partner

    std::vector<rifle::Ref<rifle::AI>> enemyAIObj;  // found after 2 s
    bool isRun = false;                             // the alarm has gone

    void Start() override;
    void Update() override;
    void SearchEnemy();

    static void Describe(rifle::TypeInfo<EnemyActionHandler>& t);
};
