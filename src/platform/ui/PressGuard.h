#pragma once
// Keeps presses off a panel that opens by itself during play (an offer, an
// end panel) for its first `seconds` of real time, so clicks and keys meant
// for the fight never press its buttons. Real time: such a panel may stop
// the game's clock.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class GameObject;

class PressGuard : public Component {
public:
    float seconds = 0.5f;

    void OnEnable() override;
    bool Holding() const;
    // Whether a guard on `go` or on one of its parents holds presses now.
    static bool Blocks(const GameObject* go);

    static void Describe(TypeInfo<PressGuard>& t);

private:
    double openedAt_ = 0;
};

}  // namespace rifle
