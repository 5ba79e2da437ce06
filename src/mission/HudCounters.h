#pragma once
// The mission HUD's numbers: kills and C4 points blown against their
// targets, the grenades held and the planted charge's seconds left. Each
// label is rewritten only when its number changes, so a frame with nothing
// new formats no text.

#include "platform/engine/Ref.h"

struct GamePlayFields;

namespace rifle {
class Text;
}

class HudCounters {
public:
    explicit HudCounters(const GamePlayFields& fields) : f_(fields) {}

    // The kills and C4 points, so far and required.
    void ShowTargets();
    // The grenades held.
    void ShowGrenades();

    // A number remembered as shown by one label; Forget makes the next Show
    // write it again.
    class Shown {
    public:
        void Show(const rifle::Ref<rifle::Text>& label, long value);
        void Forget() { value_ = kNone; }

    private:
        static constexpr long kNone = -1;
        long value_ = kNone;
    };

private:
    const GamePlayFields& f_;
    Shown totalKill_, targetKill_, totalC4_, targetC4_, grenades_;
};
