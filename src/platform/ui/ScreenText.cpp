/*
 * Stores labels under one frame stamp, so the first Draw of a new frame discards the older ones.
 */
#include "platform/ui/ScreenText.h"

#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_SYSTEM(ScreenText);

void ScreenText::Draw(Label label) {
    if (frame_ != Time::frameCount) {
        labels_.clear();
        frame_ = Time::frameCount;
    }
    labels_.push_back(std::move(label));
}

const std::vector<ScreenText::Label>& ScreenText::labels() const {
    // Static because a reference to it is returned when the stamp is stale.
    static const std::vector<Label> none;
    return frame_ == Time::frameCount ? labels_ : none;
}

void ScreenText::BeginFrame() {
    if (frame_ != Time::frameCount) labels_.clear();
}

}  // namespace rifle
