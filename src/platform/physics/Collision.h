#pragma once
// What OnCollisionEnter receives: the other side of a new contact and the
// points where the two touch.

#include <vector>

#include "platform/engine/Math.h"

namespace rifle {

class GameObject;
class Rigidbody;
class Collider;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points away from the other object, towards the receiver (the way the
    // receiver is pushed).
    Vec3 normal{0, 1, 0};
    // Negative while the shapes overlap.
    float separation = 0;
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other side's body, if it has one
    Collider* collider = nullptr;      // the other collider
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus the receiver's, both as they were
    // before the step that brought them together.
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace rifle
