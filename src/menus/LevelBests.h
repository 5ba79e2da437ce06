#pragma once
// The best stars of each level on the level selection's buttons: every time
// the level selection shows, each level button's "Best" label reads the
// saved best ("Best_<chapter>_<level>_Stars") as filled and empty stars,
// and stays empty for a level never won.

#include <string>

#include "menus/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class LevelBests : public rifle::Component {
public:
    static constexpr int kMaxStars = 3;

    rifle::Ref<LevelData> levelData;

    // The label of a best: "" for none, else filled stars then empty ones.
    static std::string StarsLabel(int best);
    void Show();

    void OnEnable() override;

    static void Describe(rifle::TypeInfo<LevelBests>& t);
};
