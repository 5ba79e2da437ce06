#pragma once
// One chapter of the level selection: parallel arrays indexed by level
// number. In scene files it is an object with these keys:
//   {"chapterName": "Desert", "levelButtons": ["/Canvas/.../L1", ...],
//    "locksImg": [...], "glowbtn": [...], "numberOfKill": [5, 8, ...]}

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Value.h"
#include "platform/ui/Button.h"

struct ChapterData {
    std::string chapterName;
    std::vector<rifle::Ref<rifle::Button>> levelButtons;
    std::vector<rifle::Ref<rifle::GameObject>> locksImg;
    std::vector<rifle::Ref<rifle::GameObject>> glowbtn;
    std::vector<int> numberOfKill;
};

namespace rifle {

template <>
struct ValueTraits<ChapterData> {
    static ChapterData Read(const Json& j, const ValueContext& c);
    static Json Write(const ChapterData& d);
    static std::string Name() { return "ChapterData"; }
};

}  // namespace rifle
