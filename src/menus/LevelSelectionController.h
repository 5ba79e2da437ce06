#pragma once
// The level selection: three chapters side by side on a sliding strip,
// stepped through with two arrows; the unlocked levels of the shown chapter
// can be picked, and play loads the chapter's mission scene. Progress comes
// from the saved unlock counters "UnlockChp0Level".."UnlockChp2Level": the
// index of each chapter's highest playable level.

#include "menus/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "state/SoundManager.h"

class LevelSelectionController : public rifle::Component {
public:
    static constexpr int kChapters = 3;
    static constexpr int kSlideSteps = 10;
    static constexpr float kSlideWait = 0.01f;

    rifle::Ref<LevelData> levelData;
    rifle::Ref<rifle::GameObject> playButton;
    rifle::Ref<rifle::GameObject> weaponMenu;
    rifle::Ref<rifle::GameObject> loadingScreen;
    rifle::Ref<rifle::ScrollRect> scrollRect;
    rifle::Ref<rifle::Text> killText;
    rifle::Ref<rifle::Text> levelText;
    rifle::Ref<rifle::RectTransform> content;

    int chapterIndex = 0;
    int unlocklevel = 0;
    bool canClick = true;
    rifle::Ref<SoundManager> soundmanager;  // found in the scene at start

    void Start() override;
    void OnDisable() override;

    void Left();
    void Right();
    void levelBtnClick(int levelnum);
    void btnPlay();
    void BtnBack();
    void MissionBtn(int num);
    void ChangeToLeft(float val);
    void ChangeToRight(float val);
    void UnlockLevel();
    void GlowDeactiver();
    rifle::Routine Move(float step);

    // The mission scene of a chapter: the desert for 0 and 2, the jungle for 1.
    static const char* SceneOfChapter(int chapter);

    static void Describe(rifle::TypeInfo<LevelSelectionController>& t);

private:
    ChapterData* Chapter(int chapter) const;
    bool sliding_ = false;
    rifle::Vec2 slideEnd_{0, 0};
};
