/*
 * Sets the level up in OnEnable from five parallel tables, the shortest of which limits how many
 * levels exist. The index settled there is kept in playedLevel_, from which StoryOfPlayedLevel
 * serves the briefing to GamePlay::Start. With empty tables the objects common to all levels are
 * still switched, and the set-up stops before the per-level part.
 */
#include "mission/LevelHandler.h"

#include <algorithm>

#include "mission/FollowTarget.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/framework/SmoothMouseLook.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(LevelHandler);

void LevelHandler::Describe(TypeInfo<LevelHandler>& t) {
    t.field("enviornment", &LevelHandler::enviornment)
        .field("player", &LevelHandler::player)
        .field("fpsMain", &LevelHandler::fpsMain)
        .field("playerPosition", &LevelHandler::playerPosition)
        .field("levelObjectList", &LevelHandler::levelObjectList)
        .field("tagetkill", &LevelHandler::tagetkill)
        .field("levelTime", &LevelHandler::levelTime)
        .field("startPosition", &LevelHandler::startPosition)
        .field("startCameFollow", &LevelHandler::startCameFollow)
        .field("gameOn", &LevelHandler::gameOn)
        .field("crossHair", &LevelHandler::crossHair)
        .field("story", &LevelHandler::story)
        .field("isTestLevel", &LevelHandler::isTestLevel)
        .field("testLevelNo", &LevelHandler::testLevelNo)
        .field("gameData", &LevelHandler::gameData)
        .field("currentlevel", &LevelHandler::currentlevel);
}

// The latest handler to wake takes the slot, so the test in OnDestroy keeps an older one from
// clearing its successor's entry.
void LevelHandler::Awake() { Instance = this; }

void LevelHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Levels that every table has an entry for (the story is optional).
int LevelHandler::LevelCount() const {
    // Tables of 10, 10, 9, 10 and 10 entries give 9 levels, so an index below the count is valid
    // in all five.
    const std::size_t n = std::min({playerPosition.size(), levelObjectList.size(), tagetkill.size(), levelTime.size(),
                                    startPosition.size()});
    return static_cast<int>(n);
}

// The story table is checked on its own because LevelCount leaves it out: with 9 levels and 5
// stories, level 6 gets the empty text. That text is static, so the returned reference stays
// valid.
const std::string& LevelHandler::StoryOfPlayedLevel() const {
    static const std::string kNone;
    return playedLevel_ >= 0 && static_cast<std::size_t>(playedLevel_) < story.size() ? story[playedLevel_] : kNone;
}

void LevelHandler::OnEnable() {
    int i = GlobalConstant::selectedlevel;
    const int count = LevelCount();
    if (i < 0 || i >= count) {
        Log::Error("LevelHandler in scene " + SceneManager::GetActiveScene().name + ": no level " + std::to_string(i) +
                   " in the level tables (" + std::to_string(count) + " levels); playing level 0");
        i = 0;
    }
    playedLevel_ = i;
    // False only when the count is 0, since then even the fallback to level 0 has no entry.
    const bool hasLevel = i < count;

    if (GameObject* env = enviornment.get()) env->SetActive(true);
    // Cleared before the early return below, so that path does not keep an earlier level's time
    // limit.
    GlobalConstant::levelTime = 0;
    GlobalConstant::isObjectivePannel = true;
    // The target is set before the rig is switched on further down, so the rig does not become
    // active with an old one.
    if (GameObject* rig = startCameFollow.get()) {
        if (auto* follow = rig->GetComponent<FollowTarget>(); follow && hasLevel) follow->target = startPosition[i];
        else if (!follow) Log::Error("LevelHandler: " + ObjectPath(rig) + " has no FollowTarget");
    }
    if (GameObject* g = gameOn.get()) g->SetActive(false);
    if (GameObject* c = crossHair.get()) c->SetActive(false);
    if (GameObject* rig = startCameFollow.get()) rig->SetActive(true);
    if (!hasLevel) return;  // the error above said so; nothing to set up
    GlobalConstant::targetKill = tagetkill[i];
    // The pose is split: its rotation goes to the view and its position to the player. An unset
    // pose leaves both where they are.
    if (Transform* pose = playerPosition[i].get()) {
        if (Transform* view = fpsMain.get()) view->SetRotation(pose->rotation());
        if (GameObject* p = player.get()) {
            p->transform()->SetPosition(pose->position());
            // A look that has started would turn the view back on its next
            // frame; it carries on from the start pose instead.
            if (auto* look = p->GetComponent<SmoothMouseLook>())
                if (Transform* view = fpsMain.get()) look->LookAlong(view->forward());
        }
    }
    GlobalConstant::levelTime = levelTime[i];
    // Comes last, so content that acts on becoming active finds the player placed and the kill
    // target and time limit written.
    if (GameObject* content = levelObjectList[i].get()) content->SetActive(true);
}
