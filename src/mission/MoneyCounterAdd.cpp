/*
 * Plays the count-up on the success panel, changing only texts, sound and visibility. Being
 * enabled schedules two calls: one shows the stars, the other starts a routine that walks
 * addCointList and waits between steps. The mission's success code must fill the list before that
 * routine starts, and the routine empties it at the end so that old values are not counted again.
 */
#include "mission/MoneyCounterAdd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(MoneyCounterAdd);

void MoneyCounterAdd::Describe(TypeInfo<MoneyCounterAdd>& t) {
    t.field("numOfiteration", &MoneyCounterAdd::numOfiteration)
        .field("rate", &MoneyCounterAdd::rate)
        .field("coinsSource", &MoneyCounterAdd::coinsSource)
        .field("rewradMoneyText", &MoneyCounterAdd::rewradMoneyText)
        .field("totalKill", &MoneyCounterAdd::totalKill)
        .field("startsObj", &MoneyCounterAdd::startsObj)
        .field("AllButton", &MoneyCounterAdd::AllButton)
        .field("addCointList", &MoneyCounterAdd::addCointList)
        .field("tempMoney", &MoneyCounterAdd::tempMoney)
        .operation("StartOn", &MoneyCounterAdd::StartOn)
        .operation("ScoreCounter", &MoneyCounterAdd::ScoreCounter);
}

void MoneyCounterAdd::OnEnable() {
    // Both calls go by name, so the strings must match the operations registered in Describe.
    Invoke("StartOn", 0.5f);
    Invoke("ScoreCounter", 1.5f);
}

void MoneyCounterAdd::StartOn() {
    if (GameObject* s = startsObj.get()) s->SetActive(true);
}

Routine MoneyCounterAdd::ScoreCounter() {
    if (Text* kills = totalKill.get()) kills->text = std::to_string(GlobalConstant::totalKill);
    // A scene with no steps would divide by zero; count it in one.
    int steps = numOfiteration;
    if (steps < 1) {
        Log::Error("MoneyCounterAdd on " + ObjectPath(gameObject()) + ": numOfiteration " + std::to_string(steps) +
                   " is below 1; counting in one step");
        steps = 1;
    }
    for (std::size_t i = 0; i < addCointList.size(); ++i) {
        const int v = addCointList[i];
        // A value without a label is still counted through with its sound and delays, only unseen.
        Text* label = i < rewradMoneyText.size() ? rewradMoneyText[i].get() : nullptr;
        if (!label)
            Log::Error("MoneyCounterAdd on " + ObjectPath(gameObject()) + ": no label " + std::to_string(i) +
                       " in rewradMoneyText for the value " + std::to_string(v));
        tempMoney = 0;
        const int step = v / steps;
        // Integer division loses the remainder, which is added after the last step: 7205 in 10
        // steps climbs by 720 to 7200, then the rest of 5 completes it. A value of 7 stays at 0
        // until the end.
        const int rest = v - step * steps;
        if (AudioSource* s = coinsSource.get()) s->Play();
        for (int k = 0; k < steps; ++k) {
            tempMoney += step;
            // Looked up afresh on each step, because the label may have been destroyed while the
            // routine was waiting.
            if ((label = i < rewradMoneyText.size() ? rewradMoneyText[i].get() : nullptr)) label->text = std::to_string(tempMoney);
            co_await WaitForSeconds(rate);
        }
        tempMoney += rest;
        if ((label = i < rewradMoneyText.size() ? rewradMoneyText[i].get() : nullptr)) label->text = std::to_string(tempMoney);
        if (AudioSource* s = coinsSource.get()) s->Stop();
    }
    // Two values in 10 steps of 0.1 s hold the buttons back for about 2 s.
    if (GameObject* b = AllButton.get()) b->SetActive(true);
    // The reward was saved when the panel came up (GamePlay); the count-up
    // only shows it, so leaving or replaying the panel never pays again.
    addCointList.clear();
}
