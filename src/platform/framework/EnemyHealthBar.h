#pragma once
// A world-space health bar over a character: a fill scaled along x (its
// width in the scene is the full bar, which it shrinks from) and a label
// with the hit points truncated to an integer; turns to the main camera.
// Shown for showTime after a change (0: always).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class TextMesh;
class Transform;

class EnemyHealthBar : public Component {
public:
    Ref<Transform> fill;
    Ref<TextMesh> label;
    float maxValue = 100.0f;
    float showTime = 0.0f;

    void SetHealth(float hitPoints);
    int shown() const { return shown_; }

    void LateUpdate() override;

    static void Describe(TypeInfo<EnemyHealthBar>& t);

private:
    int shown_ = 0;
    float visible_ = 0;
    float fullWidth_ = -1;  // the fill's x scale at full health, taken from the scene on first use
};

}  // namespace rifle
