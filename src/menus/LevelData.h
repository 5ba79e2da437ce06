#pragma once
// The per-chapter tables of the level selection, indexed by chapter number
// (at least three chapters).

#include <vector>

#include "menus/ChapterData.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class LevelData : public rifle::Component {
public:
    std::vector<ChapterData> chapterData;

    static void Describe(rifle::TypeInfo<LevelData>& t) { t.field("chapterData", &LevelData::chapterData); }
};
