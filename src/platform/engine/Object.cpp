/*
 * Hands out slot handles and decides whether a handle still names a live object. A new object
 * reuses a freed slot or appends one, copying the slot's current generation into its handle. A
 * destroyed object in slot 5 moves generation 1 to 2, so handle {5, 1} stays dead even after slot
 * 5 is reused.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace rifle {
namespace {

struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
};

// The slot table lives for the process; slot 0 is reserved as "null".
struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeList;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].alive = true;
    handle_ = Handle{index, t.slots[index].generation};
}

Object::~Object() {
    Invalidate();
    Table().freeList.push_back(handle_.index);
}

// May run before the destructor, which calls it again. The alive and generation checks make that
// second call a no-op, so the generation moves once per object.
void Object::Invalidate() {
    Slot& s = Table().slots[handle_.index];
    if (s.alive && s.generation == handle_.generation) {
        s.alive = false;
        ++s.generation;
    }
}

bool Object::IsAlive() const { return IsAlive(handle_); }

bool Object::IsAlive(Handle h) {
    const SlotTable& t = Table();
    if (h.index == 0 || h.index >= t.slots.size()) return false;
    const Slot& s = t.slots[h.index];
    return s.alive && s.generation == h.generation;
}

}  // namespace rifle
