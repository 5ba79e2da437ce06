#pragma once
// A way that a wall keeps shut until it falls: a gate that a charge brings
// down. The navigation mesh is built through the door's box as if the wall
// were not there (colliders on the door's object and below it are left out
// of the build; they still stop bodies), and the polygons inside the box
// carry no walk flag while the door is closed, so no path crosses them.
// Opening flips those flags: no rebuild, no frame hitch; agents plan again.
// The door opens by itself once a body below it stops being kinematic (the
// wall released), or on Open().

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Rigidbody;

class NavMeshDoor : public Component {
public:
    Vec3 center{0, 0, 0};  // the box in the object's own space
    Vec3 size{1, 1, 1};
    bool isOpen = false;

    void Open();
    // The box's corners in world space (bottom four, then top four).
    void WorldCorners(Vec3 out[8]) const;

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<NavMeshDoor>& t);

private:
    Ref<Rigidbody> watched_;
};

}  // namespace rifle
