#include "platform/render/FramePacing.h"

namespace rifle {

void FramePacing::SetVsync(bool on) {
    vsync_ = on;
    honoured_ = true;
    frames_ = quick_ = 0;
}

void FramePacing::Frame(double workSeconds, double refreshHz) {
    if (!vsync_) return;
    const double period = 1.0 / (refreshHz > 0 ? refreshHz : 60.0);
    if (workSeconds < period * 0.6) ++quick_;
    if (++frames_ < kWindow) return;
    // Most frames of the window came back early: the swaps do not wait.
    honoured_ = quick_ * 2 < frames_;
    frames_ = quick_ = 0;
}

int FramePacing::Cap(int playerCap) const {
    if (playerCap > 0) return playerCap;
    return vsyncHonoured() ? 0 : kDefaultCap;
}

}  // namespace rifle
