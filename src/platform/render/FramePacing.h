#pragma once
// How fast the window client may draw. With V-Sync the swap waits for the
// display; where V-Sync is off, or asked for but not honoured (Xvfb, some
// drivers: the swap returns at once), the menus would spin at hundreds of
// frames a second on several cores, so the loop sleeps to 60 a second
// unless the player set a frame cap of their own.
//
// Honoured is judged from the time from a frame's start to the end of its
// swap (before any sleep): with V-Sync at work that is about a refresh
// period; frames that finish in well under one did not wait.

namespace rifle {

class FramePacing {
public:
    static constexpr int kDefaultCap = 60;
    static constexpr int kWindow = 60;  // frames per judgement

    // V-Sync asked for (and accepted by the driver) or not; starts a new judgement.
    void SetVsync(bool on);
    // One frame: seconds from its start to the end of its swap, on a
    // display refreshing `refreshHz` times a second (0: unknown, taken as 60).
    void Frame(double workSeconds, double refreshHz);
    // The frames a second to sleep to, 0 for none: the player's cap, else
    // the default while swaps do not wait.
    int Cap(int playerCap) const;
    bool vsyncHonoured() const { return vsync_ && honoured_; }

private:
    bool vsync_ = false;
    bool honoured_ = true;  // until a window of frames says otherwise
    int frames_ = 0;
    int quick_ = 0;
};

}  // namespace rifle
