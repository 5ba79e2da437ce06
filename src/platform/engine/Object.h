#pragma once
// Base of everything a reference can point at (objects, components, the
// transforms inside objects). Each live Object owns a slot in one table; a
// slot's generation moves on when its Object is destroyed, so a Ref taken
// earlier reads as empty instead of dangling.

#include <cstdint>
#include <string>

namespace rifle {

struct Handle {
    std::uint32_t index = 0;       // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // A stable id while the object lives (the slot index).
    std::uint32_t GetInstanceID() const { return handle_.index; }
    // False from the moment the object is destroyed (before its memory goes).
    bool IsAlive() const;

    static bool IsAlive(Handle h);

protected:
    // Called by the engine when the object is destroyed: references to it
    // read as empty from now on.
    void Invalidate();
    friend class Engine;

private:
    Handle handle_;
};

}  // namespace rifle
