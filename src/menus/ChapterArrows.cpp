/*
 * Follows the level selection's chapter and fades the arrows at either end. `Update` acts only
 * when the chapter differs from `shownChapter_`, whose starting value of -1 lets the first valid
 * chapter through.
 */
#include "menus/ChapterArrows.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ChapterArrows);

void ChapterArrows::Describe(TypeInfo<ChapterArrows>& t) {
    t.field("selection", &ChapterArrows::selection)
        .field("left", &ChapterArrows::left)
        .field("right", &ChapterArrows::right)
        .field("dimAlpha", &ChapterArrows::dimAlpha);
}

namespace {

void Dim(std::vector<Ref<Graphic>>& parts, std::vector<float>& own, bool dim, float alpha) {
    // The original alphas are taken once, before any dimming. An unset part gets 1 to keep the
    // indices aligned, and the lists must not grow afterwards.
    if (own.empty())
        for (const Ref<Graphic>& g : parts) own.push_back(g ? g->color.a : 1.0f);
    // Set from the original, so repeated dimming does not add up: 0.8 goes to 0.24 and back to
    // 0.8.
    for (size_t i = 0; i < parts.size(); ++i)
        if (Graphic* g = parts[i].get()) g->color.a = dim ? own[i] * alpha : own[i];
}

}  // namespace

void ChapterArrows::Update() {
    const LevelSelectionController* s = selection.get();
    if (!s || s->chapterIndex == shownChapter_) return;
    shownChapter_ = s->chapterIndex;
    Dim(left, alphaLeft_, shownChapter_ <= 0, dimAlpha);
    Dim(right, alphaRight_, shownChapter_ >= kLastChapter, dimAlpha);
}
