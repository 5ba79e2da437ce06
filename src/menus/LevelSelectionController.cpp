/*
 * Steps the level selection through its chapters and hands the picked level to the mission scene.
 * An arrow changes chapterIndex at once, then Move slides the strip in timed steps while canClick
 * holds off further steps. UnlockLevel and GlowDeactiver then bring the buttons of the chapter now
 * selected up to date. levelBtnClick writes the pick to GlobalConstant and reveals the play
 * button, and btnPlay chooses the scene by chapterIndex. A slide cut short by hiding the screen is
 * settled in OnDisable, because Move cannot do it any more.
 */
#include "menus/LevelSelectionController.h"

#include <algorithm>
#include <string>

#include "menus/MenuUtil.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "state/GlobalConstant.h"
#include "state/SavedData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(LevelSelectionController);

void LevelSelectionController::Describe(TypeInfo<LevelSelectionController>& t) {
    t.field("levelData", &LevelSelectionController::levelData)
        .field("playButton", &LevelSelectionController::playButton)
        .field("weaponMenu", &LevelSelectionController::weaponMenu)
        .field("loadingScreen", &LevelSelectionController::loadingScreen)
        .field("scrollRect", &LevelSelectionController::scrollRect)
        .field("killText", &LevelSelectionController::killText)
        .field("levelText", &LevelSelectionController::levelText)
        .field("content", &LevelSelectionController::content)
        .field("chapterIndex", &LevelSelectionController::chapterIndex)
        .field("unlocklevel", &LevelSelectionController::unlocklevel)
        .field("canClick", &LevelSelectionController::canClick)
        .operation("Left", &LevelSelectionController::Left)
        .operation("Right", &LevelSelectionController::Right)
        .operation("levelBtnClick", &LevelSelectionController::levelBtnClick)
        .operation("btnPlay", &LevelSelectionController::btnPlay)
        .operation("BtnBack", &LevelSelectionController::BtnBack)
        .operation("MissionBtn", &LevelSelectionController::MissionBtn)
        .operation("ChangeToLeft", &LevelSelectionController::ChangeToLeft)
        .operation("ChangeToRight", &LevelSelectionController::ChangeToRight)
        .operation("UnlockLevel", &LevelSelectionController::UnlockLevel)
        .operation("GlowDeactiver", &LevelSelectionController::GlowDeactiver)
        .operation("Move", &LevelSelectionController::Move);
}

namespace {

constexpr const char* kUnlockLogs[LevelSelectionController::kChapters] = {"Unlock chapter 1", "Unlock chapter 2",
                                                                          "Unlock chapter 3"};

}  // namespace

const char* LevelSelectionController::SceneOfChapter(int chapter) { return chapter == 1 ? "JungleMode" : "DesertMode"; }

// Null for an unset table as well as for an index outside it, so callers test one pointer instead
// of ranges. It points into the vector, so it must not be kept while chapterData changes size.
ChapterData* LevelSelectionController::Chapter(int chapter) const {
    LevelData* d = levelData.get();
    if (!d || chapter < 0 || chapter >= static_cast<int>(d->chapterData.size())) return nullptr;
    return &d->chapterData[static_cast<size_t>(chapter)];
}

void LevelSelectionController::Start() {
    // Read at start and not used further: no part stores it.
    (void)Prefs().GetInt(SavedKey::kSelectedLevel, 1);
    // Writes 0 only where a counter is missing, so saved progress is kept. A counter of 0 still
    // leaves the chapter's first level playable, as UnlockLevel includes index 0.
    for (const char* key : SavedKey::kUnlockLevel)
        if (!Prefs().HasKey(key)) SavedData::SetInt(key, 0);
    GlowDeactiver();
    UnlockLevel();
    soundmanager = FindObjectOfType<SoundManager>();
}

void LevelSelectionController::OnDisable() {
    // Hiding the screen stops a slide midway: finish it, so the strip sits on
    // a chapter page and the arrows work on the next visit.
    if (sliding_) {
        if (RectTransform* c = content.get()) c->anchoredPosition = slideEnd_;
        sliding_ = false;
    }
    canClick = true;
}

void LevelSelectionController::UnlockLevel() {
    if (chapterIndex < 0 || chapterIndex >= kChapters) return;
    unlocklevel = Prefs().GetInt(SavedKey::kUnlockLevel[chapterIndex], 0);
    Log::Info(kUnlockLogs[chapterIndex]);
    ChapterData* ch = Chapter(chapterIndex);
    if (!ch) return;
    // The counter is the highest open index, not a number of levels: a saved 2 opens levels 0, 1
    // and 2. Nothing is locked again here, so levels above it stay as they were.
    for (int i = 0; i <= unlocklevel; ++i) {
        const auto level = static_cast<size_t>(i);
        // The two lists may differ in length, so the loop ends only when i is past both; a counter
        // larger than the chapter stops here.
        if (level >= ch->levelButtons.size() && level >= ch->locksImg.size()) break;
        if (level < ch->levelButtons.size())
            if (Button* b = ch->levelButtons[level].get()) b->SetInteractable(true);
        if (level < ch->locksImg.size()) menus::SetShown(ch->locksImg[level], false);
    }
}

void LevelSelectionController::GlowDeactiver() {
    if (ChapterData* ch = Chapter(chapterIndex))
        for (auto& g : ch->glowbtn) menus::SetShown(g, false);
}

void LevelSelectionController::Left() {
    if (canClick) {
        menus::Click(soundmanager);
        if (chapterIndex > 0) {
            --chapterIndex;
            // Cleared before the coroutine starts, because Move sets it back when it ends, and
            // with no content that is its very first step. Clearing it afterwards could leave the
            // arrows dead.
            canClick = false;
            StartCoroutine(Move(45.0f));
        }
        GlobalConstant::currentChapterPlay = chapterIndex;
    }
    UnlockLevel();
    GlowDeactiver();
}

void LevelSelectionController::Right() {
    menus::Click(soundmanager);
    if (canClick) {
        menus::Click(soundmanager);
        // On the last chapter, index 2, no slide starts and canClick stays true, but the chapter
        // to play is still written below.
        if (chapterIndex < kChapters - 1) {
            ++chapterIndex;
            canClick = false;
            StartCoroutine(Move(-45.0f));
        }
        GlobalConstant::currentChapterPlay = chapterIndex;
    }
    UnlockLevel();
    GlowDeactiver();
}

// Ten steps of 45 units carry the strip 450 units, one chapter page, over at least 0.1 seconds of
// waits. A negative step moves the strip left, towards higher chapters.
Routine LevelSelectionController::Move(float step) {
    RectTransform* c = content.get();
    if (!c) {
        canClick = true;
        co_return;
    }
    Vec2 pos = c->anchoredPosition;
    sliding_ = true;
    // Worked out before the first wait so that OnDisable can jump there: from x = 0 a step of -45
    // gives -450.
    slideEnd_ = Vec2(pos.x + step * kSlideSteps, pos.y);
    for (int i = 0; i < kSlideSteps; ++i) {
        co_await WaitForSeconds(kSlideWait);
        pos.x += step;
        // Fetched again after each wait, since the object may have gone meanwhile. The position is
        // counted in pos, not read back from the strip.
        if (RectTransform* live = content.get()) live->anchoredPosition = pos;
    }
    sliding_ = false;
    canClick = true;
}

void LevelSelectionController::levelBtnClick(int levelnum) {
    menus::Click(soundmanager);
    menus::SetShown(playButton, true);
    // Clears the whole chapter first, so that only the level picked now glows.
    GlowDeactiver();
    ChapterData* ch = Chapter(chapterIndex);
    const bool inTable = ch && levelnum >= 0;
    if (inTable && static_cast<size_t>(levelnum) < ch->glowbtn.size())
        menus::SetShown(ch->glowbtn[static_cast<size_t>(levelnum)], true);
    GlobalConstant::currentLevel = levelnum;
    GlobalConstant::selectedlevel = levelnum;
    GlobalConstant::currentChapterPlay = chapterIndex;
    if (Text* t = killText.get()) {
        if (inTable && static_cast<size_t>(levelnum) < ch->numberOfKill.size())
            t->text = std::to_string(ch->numberOfKill[static_cast<size_t>(levelnum)]);
    }
    // Levels count from 0 in the tables and from 1 on screen: levelnum 4 reads "Level 5".
    if (Text* t = levelText.get()) t->text = "Level " + std::to_string(levelnum + 1);
}

void LevelSelectionController::btnPlay() {
    // Shown before the load is started, so the screen is already covered while the scene loads in
    // the background.
    menus::SetShown(loadingScreen, true);
    menus::Go(soundmanager);
    SceneManager::LoadSceneAsync(SceneOfChapter(chapterIndex));
}

void LevelSelectionController::BtnBack() {
    menus::SetShown(weaponMenu, true);
    gameObject()->SetActive(false);
    menus::Click(soundmanager);
}

void LevelSelectionController::MissionBtn(int /*num*/) { menus::Click(soundmanager); }

void LevelSelectionController::ChangeToLeft(float val) {
    // The position is normalized over the scroll range, so val is a share of that range and not a
    // distance: 0.25 moves by a quarter.
    if (ScrollRect* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(s->horizontalNormalizedPosition() - val);
}

void LevelSelectionController::ChangeToRight(float val) {
    if (ScrollRect* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(s->horizontalNormalizedPosition() + val);
}
