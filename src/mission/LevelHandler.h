#pragma once
// Turns the mission scene into the level the player picked: each time its
// object becomes active it shows that level's content, places the player,
// points the opening camera at the level's start point and writes the kill
// target and time limit into the shared state, then raises the objective
// panel. Every per-level table is indexed by GlobalConstant::selectedlevel.
//
// A level with no entry in the tables (a value stored by an older build)
// is logged with the scene and the index, and level 0 is played instead.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class LevelHandler : public rifle::Component {
public:
    static inline LevelHandler* Instance = nullptr;

    rifle::Ref<rifle::GameObject> enviornment;
    rifle::Ref<rifle::GameObject> player;
    rifle::Ref<rifle::Transform> fpsMain;
    std::vector<rifle::Ref<rifle::Transform>> playerPosition;
    std::vector<rifle::Ref<rifle::GameObject>> levelObjectList;
    std::vector<int> tagetkill;
    std::vector<float> levelTime;
    std::vector<rifle::Ref<rifle::Transform>> startPosition;
    rifle::Ref<rifle::GameObject> startCameFollow;
    rifle::Ref<rifle::GameObject> gameOn;
    rifle::Ref<rifle::GameObject> crossHair;
    // The briefing the C4 planting types out, one text per level; a level
    // without one plants at once.
    std::vector<std::string> story;

    // Declared for the scene; the set-up does not use them.
    bool isTestLevel = false;
    int testLevelNo = 0;
    rifle::Ref<rifle::GameObject> gameData;
    int currentlevel = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The level the set-up played (selectedlevel, or 0 when it has no entry).
    int playedLevel() const { return playedLevel_; }
    // The briefing of the level played, empty when it has none.
    const std::string& StoryOfPlayedLevel() const;

    static void Describe(rifle::TypeInfo<LevelHandler>& t);

private:
    int LevelCount() const;
    int playedLevel_ = 0;
};
