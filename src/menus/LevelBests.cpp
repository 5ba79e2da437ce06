/*
 * On every enable, walks the chapter and button tables and writes each button's "Best" child text
 * from the best saved under the same two indexes, so the table order must match the save's
 * numbering.
 */
#include "menus/LevelBests.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/LevelBest.h"

using namespace rifle;

RIFLEMAN_COMPONENT(LevelBests);

void LevelBests::Describe(TypeInfo<LevelBests>& t) {
    t.field("levelData", &LevelBests::levelData).operation("Show", &LevelBests::Show);
}

std::string LevelBests::StarsLabel(int best) {
    if (best < 0) return "";
    std::string label;
    // With a best of 2, i = 0 and 1 add filled stars and i = 2 an empty one; a best above
    // kMaxStars still gives just three filled.
    for (int i = 0; i < kMaxStars; ++i) label += i < best ? "\u2605" : "\u2606";
    return label;
}

void LevelBests::OnEnable() { Show(); }

void LevelBests::Show() {
    LevelData* data = levelData.get();
    if (!data) return;
    for (int chapter = 0; chapter < static_cast<int>(data->chapterData.size()); ++chapter) {
        const auto& buttons = data->chapterData[chapter].levelButtons;
        for (int level = 0; level < static_cast<int>(buttons.size()); ++level) {
            Button* button = buttons[level].get();
            Transform* best = button ? button->transform()->Find("Best") : nullptr;
            Text* label = best ? best->gameObject()->GetComponent<Text>() : nullptr;
            if (label) label->text = StarsLabel(LevelBest::Stars(chapter, level));
        }
    }
}
