/*
 * Counts left_, which OnEnable refills, down each frame and deactivates the object at zero.
 */
#include "platform/framework/PooledLifetime.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(PooledLifetime);

void PooledLifetime::Update() {
    left_ -= Time::deltaTime;
    if (left_ <= 0) gameObject()->SetActive(false);
}

}  // namespace rifle
