#include "platform/input/ButtonState.h"

namespace rifle {

void ButtonState::Sample() {
    down_ = up_ = false;
    if (releaseNext_ || (repress_ && held_)) {
        // A tap's release, or the release half of a re-press; a press that
        // came meanwhile stays latched for the next frame.
        if (repress_) latched_ = true;
        releaseNext_ = repress_ = false;
        up_ = held_;
        held_ = false;
        return;
    }
    repress_ = false;
    bool now = raw_ || latched_;
    down_ = now && !held_;
    up_ = !now && held_;
    if (down_ && !raw_) releaseNext_ = true;
    held_ = now;
    latched_ = false;
}

}  // namespace rifle
