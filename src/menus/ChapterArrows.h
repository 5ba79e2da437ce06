#pragma once
// Dims the level selection's chapter arrow that has nowhere to go (the left
// one on the first chapter, the right one on the last); a dimmed arrow
// still calls its operation, which clamps at the ends.

#include "menus/LevelSelectionController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Graphic.h"

class ChapterArrows : public rifle::Component {
public:
    static constexpr int kLastChapter = 2;

    rifle::Ref<LevelSelectionController> selection;
    std::vector<rifle::Ref<rifle::Graphic>> left;   // the arrow's image and label
    std::vector<rifle::Ref<rifle::Graphic>> right;
    float dimAlpha = 0.3f;

    void Update() override;

    static void Describe(rifle::TypeInfo<ChapterArrows>& t);

private:
    int shownChapter_ = -1;
    std::vector<float> alphaLeft_, alphaRight_;  // the scene's own alphas
};
