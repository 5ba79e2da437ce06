#pragma once
// The results of a won level and the stars they earn, kept as bests.
//
// While the mission runs (from the objective panel's close to the kill or
// charge that wins it) it times the level in game time and counts the
// player's shots, the blows that landed on a character and the head shots.
// When the success panel comes up it works out the stars of the level
// played, from the rules below (one entry per level, indexed as the level
// set-up's tables; a level without an entry uses the last one):
//   star 1: the level is won;
//   star 2: accuracy (blows landed / shots, at most 1) reaches accuracyGoal;
//   star 3: the time taken is at most parTime seconds.
// The stars show one by one on the panel (starImages, the first 0.5 s of
// real time after the panel, the next 0.5 s apart; the panel's reward
// counter reveals their row at 0.5 s) with the figures in resultText, and each best is saved under
// "Best_<chapter>_<level>_Stars", "_Time", "_Accuracy", "_HeadShots" and
// "_Health" (LevelBest): a worse result never lowers a best (the time's best
// is the lowest).

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Text.h"

namespace rifle {
struct Blow;
}

class LevelResults : public rifle::Component {
public:
    static constexpr float kStarInterval = 0.5f;

    std::vector<float> accuracyGoal;  // 0..1, per level
    std::vector<float> parTime;       // seconds, per level
    std::vector<rifle::Ref<rifle::GameObject>> starImages;  // the panel's three stars
    rifle::Ref<rifle::Text> resultText;

    // This run's figures (also what the driver reads).
    float timeTaken = 0;
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    float healthLeft = 0;
    int stars = 0;
    bool recorded = false;

    // A blow by the player that reached a character (the framework hooks).
    static void CountBlow(const rifle::Blow& blow);
    // The stars of a result under a level's rules.
    static int StarsFor(float accuracy, float time, float accuracyGoal, float parTime);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(rifle::TypeInfo<LevelResults>& t);

private:
    void Record();
    int Level() const;
    int shotsAtStart_ = 0;
    double shownAt_ = 0;
    int starsShown_ = 0;
};
