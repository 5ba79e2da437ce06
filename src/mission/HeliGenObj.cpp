/*
 * Spawns objects when something tagged "heli" enters the trigger, and converts the spawn entries
 * to and from JSON. OnTriggerEnter filters by tag and hands over to Objectgenrater, which walks
 * ObjectActive in order against one running count.
 */
#include "mission/HeliGenObj.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(HeliGenObj);

namespace rifle {

// A key left out keeps its default from Obj, so an entry without numOfObject has limit 0 and is
// skipped from a count of 0 on.
HeliGenObj::Obj ValueTraits<HeliGenObj::Obj>::Read(const Json& j, const ValueContext& c) {
    if (!j.is_object()) throw ValueError("expected spawn entry object, got " + JsonKind(j));
    HeliGenObj::Obj o;
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "genObject") o.genObject = ValueTraits<Template>::Read(value, c);
            else if (key == "genposition") o.genposition = ValueTraits<Ref<Transform>>::Read(value, c);
            else if (key == "numOfObject") o.numOfObject = ValueTraits<int>::Read(value, c);
            else throw ValueError("unknown key (known: genObject, genposition, numOfObject)");
        } catch (const ValueError& e) {
            // Puts the key in front of the inner message, so the error tells which part of the
            // entry was bad.
            throw ValueError(key + ": " + e.what());
        }
    }
    return o;
}

Json ValueTraits<HeliGenObj::Obj>::Write(const HeliGenObj::Obj& o) {
    return Json{{"genObject", ValueTraits<Template>::Write(o.genObject)},
                {"genposition", ValueTraits<Ref<Transform>>::Write(o.genposition)},
                {"numOfObject", o.numOfObject}};
}

}  // namespace rifle

void HeliGenObj::Describe(TypeInfo<HeliGenObj>& t) {
    t.field("ObjectActive", &HeliGenObj::ObjectActive)
        .field("genObjectCount", &HeliGenObj::genObjectCount)
        .operation("Objectgenrater", &HeliGenObj::Objectgenrater);
}

void HeliGenObj::OnTriggerEnter(GameObject* other) {
    if (other && other->CompareTag("heli")) Objectgenrater();
}

void HeliGenObj::Objectgenrater() {
    for (const Obj& entry : ObjectActive) {
        // With limits 2 and 3 and a count of 0, the first pass spawns both (count 2), the second
        // only the later entry (count 3), the third nothing.
        if (genObjectCount >= entry.numOfObject) continue;
        if (!entry.genObject) {
            Log::Error("HeliGenObj on " + ObjectPath(gameObject()) + ": a spawn entry has no genObject");
            continue;
        }
        Transform* at = entry.genposition.get();
        Instantiate(entry.genObject, at ? at->position() : transform()->position(), QuatIdentity());
        ++genObjectCount;
    }
}
