#pragma once
// The success panel's reward counter: 0.5 s after the panel shows, its stars
// appear; 1.5 s after, each value of addCointList counts up on its own
// label in numOfiteration steps of `rate` seconds with the coin sound
// looping, and only then are the coins saved and the panel's buttons shown.

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Text.h"

class MoneyCounterAdd : public rifle::Component {
public:
    int numOfiteration = 10;
    float rate = 0.1f;
    rifle::Ref<rifle::AudioSource> coinsSource;
    std::vector<rifle::Ref<rifle::Text>> rewradMoneyText;
    rifle::Ref<rifle::Text> totalKill;
    rifle::Ref<rifle::GameObject> startsObj;
    rifle::Ref<rifle::GameObject> AllButton;

    std::vector<int> addCointList;  // filled by the mission controller on success
    int tempMoney = 0;

    void OnEnable() override;
    void StartOn();
    rifle::Routine ScoreCounter();

    static void Describe(rifle::TypeInfo<MoneyCounterAdd>& t);
};
