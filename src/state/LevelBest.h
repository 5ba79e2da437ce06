#pragma once
// Where the best result of each level is saved:
// "Best_<chapter>_<level>_<what>" with what one of Stars, Time, Accuracy,
// HeadShots and Health.

#include <string>

#include "platform/engine/TypeInfo.h"

class LevelBest {
public:
    static std::string Key(int chapter, int level, const char* what);
    // The best stars of a level, -1 when it was never won.
    static int Stars(int chapter, int level);

    static void Describe(rifle::TypeInfo<LevelBest>& t);
};
