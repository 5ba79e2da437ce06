/*
 * Copies the counters in GlobalConstant to their labels, each through its own Shown, which holds
 * the last number written.
 */
#include "mission/HudCounters.h"

#include <string>

#include "mission/GamePlayFields.h"
#include "platform/ui/Text.h"
#include "state/GlobalConstant.h"

using namespace rifle;
using G = GlobalConstant;

void HudCounters::Shown::Show(const Ref<Text>& label, long value) {
    // The initial -1 differs from any count of 0 or more, so a first 0 is written too.
    if (value == value_) return;
    // The number is remembered only once a label has taken it, so a missing label is tried again
    // on the next call.
    if (Text* t = label.get()) {
        t->text = std::to_string(value);
        value_ = value;
    }
}

void HudCounters::ShowTargets() {
    totalKill_.Show(f_.totalKillText, G::totalKill);
    targetKill_.Show(f_.targetKillText, G::targetKill);
    totalC4_.Show(f_.totalC4Text, G::totalc4exploded);
    targetC4_.Show(f_.targetC4Text, G::targetc4exploded);
}

void HudCounters::ShowGrenades() { grenades_.Show(f_.garnadText, G::numOfGarnadUsed); }
