// The window client's frame pacing: 60 a second unless V-Sync really waits
// or the player set a cap.

#include <gtest/gtest.h>

#include "platform/render/FramePacing.h"

using namespace rifle;

namespace {

void Feed(FramePacing& p, double seconds, int frames, double refresh = 60) {
    for (int i = 0; i < frames; ++i) p.Frame(seconds, refresh);
}

}  // namespace

TEST(FramePacingTest, SwapsThatDoNotWaitAreCappedAtSixtyAndThePlayersCapAlwaysWins) {
    struct Case {
        const char* what;
        bool vsync;
        double work;  // seconds from a frame's start to the end of its swap
        double refresh;
        int playerCap;
        int cap;
    };
    const Case cases[] = {
        {"V-Sync off", false, 0.004, 60, 0, 60},
        {"V-Sync off, the player's cap", false, 0.004, 60, 144, 144},
        {"V-Sync waits at 60 Hz", true, 0.0166, 60, 0, 0},
        {"V-Sync waits at 144 Hz", true, 0.0069, 144, 0, 0},
        {"V-Sync asked for, swaps return at once (Xvfb)", true, 0.004, 60, 0, 60},
        {"an unknown refresh counts as 60 Hz", true, 0.004, 0, 0, 60},
        {"V-Sync not honoured, the player's cap", true, 0.004, 60, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacing p;
        p.SetVsync(c.vsync);
        Feed(p, c.work, FramePacing::kWindow, c.refresh);
        EXPECT_EQ(p.Cap(c.playerCap), c.cap);
    }
}

TEST(FramePacingTest, AJudgementTakesAWholeWindowAndANewVsyncSettingStartsAgain) {
    FramePacing p;
    p.SetVsync(true);
    Feed(p, 0.004, FramePacing::kWindow - 1);
    EXPECT_EQ(p.Cap(0), 0);  // not yet judged
    Feed(p, 0.004, 1);
    EXPECT_EQ(p.Cap(0), 60);
    // A few slow frames in a quick window do not undo it; a waiting window does.
    Feed(p, 0.05, 5);
    Feed(p, 0.004, FramePacing::kWindow - 5);
    EXPECT_EQ(p.Cap(0), 60);
    Feed(p, 0.0166, FramePacing::kWindow);
    EXPECT_EQ(p.Cap(0), 0);
    Feed(p, 0.004, FramePacing::kWindow);
    p.SetVsync(true);
    EXPECT_EQ(p.Cap(0), 0);
}
