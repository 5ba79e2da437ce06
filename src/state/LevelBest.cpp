/*
 * Builds the saved keys of level results and reads back the stars.
 */
#include "state/LevelBest.h"

#include "platform/engine/KeyValueStore.h"

using namespace rifle;

RIFLEMAN_CLASS(LevelBest);

void LevelBest::Describe(TypeInfo<LevelBest>& t) { t.staticOperation("Stars", &LevelBest::Stars); }

// Key(1, 4, "Stars") gives "Best_1_4_Stars"; changing this format would orphan results already
// saved.
std::string LevelBest::Key(int chapter, int level, const char* what) {
    return "Best_" + std::to_string(chapter) + "_" + std::to_string(level) + "_" + what;
}

int LevelBest::Stars(int chapter, int level) { return Prefs().GetInt(Key(chapter, level, "Stars"), -1); }
