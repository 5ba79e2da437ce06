/*
 * Turns one play of a level into figures, stars and saved bests. A static pointer to the running
 * component lets the static blow hook reach its counters, while Update adds up the time frame by
 * frame. The first Update that finds success flagged without game over calls Record, which fixes
 * the figures, rates them, saves the bests and writes the text; later Updates only reveal stars.
 * The recorded flag divides the two phases: once it is set, neither time nor hits change.
 */
#include "mission/LevelResults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mission/GamePlay.h"
#include "mission/LevelHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Time.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/WeaponBehavior.h"
#include "platform/l10n/Localization.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalConstant.h"
#include "state/LevelBest.h"

using namespace rifle;
using G = GlobalConstant;

RIFLEMAN_COMPONENT(LevelResults);

void LevelResults::Describe(TypeInfo<LevelResults>& t) {
    t.field("accuracyGoal", &LevelResults::accuracyGoal)
        .field("parTime", &LevelResults::parTime)
        .field("starImages", &LevelResults::starImages)
        .field("resultText", &LevelResults::resultText)
        .field("timeTaken", &LevelResults::timeTaken)
        .field("shots", &LevelResults::shots)
        .field("hits", &LevelResults::hits)
        .field("headShots", &LevelResults::headShots)
        .field("healthLeft", &LevelResults::healthLeft)
        .field("stars", &LevelResults::stars)
        .field("recorded", &LevelResults::recorded)
        .staticOperation("StarsFor", &LevelResults::StarsFor);
}

namespace {
LevelResults* live = nullptr;

// A running total over the weapons found at the time of the call, not this level's count: Start
// notes one total and Record subtracts it from a later one.
int TotalShots() {
    int n = 0;
    for (WeaponBehavior* w : FindObjectsOfType<WeaponBehavior>()) n += w->shotsFired();
    return n;
}

float RuleFor(const std::vector<float>& rules, int level, float fallback) {
    if (rules.empty()) return fallback;
    // With three rules, level 7 reads index 2 and level -1 reads index 0. The empty check has to
    // come first, as an upper bound of -1 is not valid for std::clamp.
    return rules[std::clamp(level, 0, static_cast<int>(rules.size()) - 1)];
}
}  // namespace

void LevelResults::CountBlow(const Blow& blow) {
    // Counting stops when the win is decided, not when the panel appears, so blows landed during
    // the delay between the two leave the accuracy alone.
    if (!live || !blow.isPlayer || live->recorded || (GamePlay::Instance && GamePlay::Instance->isRunSuccess)) return;
    ++live->hits;
    // Counted on top of the hit, so headShots cannot exceed hits.
    if (blow.hitBody && blow.hitBody->gameObject()->name == "Head") ++live->headShots;
}

// Meeting a limit exactly is enough: accuracy 0.5 against a goal of 0.5, with 61 s against a par
// of 60, gives 1 + 1 + 0 = 2. The first star is unconditional, so call this only for a won level.
int LevelResults::StarsFor(float accuracy, float time, float goal, float par) {
    return 1 + (accuracy >= goal ? 1 : 0) + (time <= par ? 1 : 0);
}

void LevelResults::Start() {
    live = this;
    shotsAtStart_ = TotalShots();
    for (const Ref<GameObject>& s : starImages)
        if (GameObject* o = s.get()) o->SetActive(false);
}

void LevelResults::OnDestroy() {
    // If another instance has already taken the pointer, it must survive this one's destruction.
    if (live == this) live = nullptr;
}

int LevelResults::Level() const {
    return LevelHandler::Instance ? LevelHandler::Instance->playedLevel() : G::selectedlevel;
}

void LevelResults::Update() {
    if (live != this) live = this;
    const bool won = GamePlay::Instance && GamePlay::Instance->isRunSuccess;
    // The clock stops at the winning kill or charge, so the wait for the panel is not timed; a
    // time scale of 0 adds nothing either.
    if (!recorded && !won && !G::isObjectivePannel && !G::isGameOver) timeTaken += Time::deltaTime;
    if (!recorded && G::isSuccess && !G::isGameOver) Record();
    // The stars come up one by one, in real time (the panel may sit at any time scale).
    while (recorded && starsShown_ < stars && starsShown_ < static_cast<int>(starImages.size()) &&
           Time::unscaledTime >= shownAt_ + kStarInterval * (starsShown_ + 1)) {
        if (GameObject* o = starImages[starsShown_].get()) o->SetActive(true);
        // Advances even when the slot has no image, or an unset star would hold up the ones after
        // it.
        ++starsShown_;
    }
}

void LevelResults::Record() {
    recorded = true;
    // The sum covers only the weapons found now, so it can fall below the starting total; the
    // floor keeps the count from going negative.
    shots = std::max(0, TotalShots() - shotsAtStart_);
    // 8 hits from 10 shots give 0.8, and 12 from 10 are capped at 1. With no shots the result is
    // 0, which avoids a division by zero.
    const float accuracy = shots > 0 ? std::min(1.0f, static_cast<float>(hits) / shots) : 0.0f;
    if (FPSPlayer* p = FindObjectOfType<FPSPlayer>()) healthLeft = std::max(0.0f, p->hitPoints);
    const int level = Level();
    // Without a par table the limit is 0 s, so any time above zero misses the third star.
    stars = StarsFor(accuracy, timeTaken, RuleFor(accuracyGoal, level, 0.5f), RuleFor(parTime, level, 0.0f));
    shownAt_ = Time::unscaledTime;
    starsShown_ = 0;

    const int chapter = G::currentChapterPlay;
    KeyValueStore& prefs = Prefs();
    KeyValueStore::Batch together(prefs);  // the bests go to the disk in one sync
    // A missing key is written whatever the value, so a first result of 0 is still stored.
    auto keepHigher = [&](const char* what, float value) {
        const std::string key = LevelBest::Key(chapter, level, what);
        if (!prefs.HasKey(key) || prefs.GetFloat(key) < value) prefs.SetFloat(key, value);
    };
    auto keepHigherInt = [&](const char* what, int value) {
        const std::string key = LevelBest::Key(chapter, level, what);
        if (!prefs.HasKey(key) || prefs.GetInt(key) < value) prefs.SetInt(key, value);
    };
    keepHigherInt("Stars", stars);
    keepHigher("Accuracy", accuracy);
    keepHigherInt("HeadShots", headShots);
    keepHigher("Health", healthLeft);
    const std::string timeKey = LevelBest::Key(chapter, level, "Time");
    if (!prefs.HasKey(timeKey) || prefs.GetFloat(timeKey) > timeTaken) prefs.SetFloat(timeKey, timeTaken);

    if (Text* t = resultText.get()) {
        char clock[16];
        // Fractions of a second are dropped: 125.9 s shows as 2:05.
        std::snprintf(clock, sizeof clock, "%d:%02d", static_cast<int>(timeTaken) / 60, static_cast<int>(timeTaken) % 60);
        t->text = Localization::Get("results.time") + " " + clock + "   " + Localization::Get("results.accuracy") + " " +
                  std::to_string(std::lround(accuracy * 100)) + "%   " + Localization::Get("results.headShots") + " " +
                  std::to_string(headShots) + "   " + Localization::Get("results.health") + " " +
                  std::to_string(std::lround(healthLeft));
    }
}
