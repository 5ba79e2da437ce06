#pragma once
// Health of an enemy or the partner. A blow lowers hitPoints (to 0 at
// most); the first blow that reaches 0 is the death, handled once: the
// onCharacterDied hook, then onDie, then the framework's own death (the AI
// stops, the body falls and is removed after removeTime). Blows to a dead
// character return at once.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/FrameworkHooks.h"

namespace rifle {

class EnemyHealthBar;
class Rigidbody;

class CharacterDamage : public Component {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    Event onDie;
    Ref<EnemyHealthBar> healthBar;  // optional
    float removeTime = 6.0f;        // seconds a body lies before it goes (0: stays)
    AudioClipRef dieSound;

    void ApplyDamage(const Blow& blow);
    bool dead() const { return dead_; }
    // The last blow taken (for flinches and the driver).
    const Blow& lastBlow() const { return lastBlow_; }
    int blowsTaken() const { return blows_; }

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<CharacterDamage>& t);

private:
    void Die(const Blow& blow);

    bool dead_ = false;
    Blow lastBlow_;
    int blows_ = 0;
    float fall_ = 0;       // 0..1 while the body falls over
    Quat standing_ = QuatIdentity();
    Vec3 fallAxis_{1, 0, 0};
};

}  // namespace rifle
