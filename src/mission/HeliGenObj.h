#pragma once
// A helicopter spawner: each time a helicopter ("heli") flies into its
// volume, every entry whose limit the shared count has not reached spawns
// one copy of its object at its place. The count is shared by all entries,
// so an early entry with a high limit can use up a later entry's share.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

class HeliGenObj : public rifle::Component {
public:
    struct Obj {
        rifle::Template genObject;
        rifle::Ref<rifle::Transform> genposition;
        int numOfObject = 0;  // this entry stops once genObjectCount has reached it
    };

    std::vector<Obj> ObjectActive;
    int genObjectCount = 0;  // spawned so far, over all entries

    void OnTriggerEnter(rifle::GameObject* other) override;
    void Objectgenrater();

    static void Describe(rifle::TypeInfo<HeliGenObj>& t);
};

namespace rifle {
// A spawn entry in a scene file: {"genObject": TEMPLATE, "genposition": PATH, "numOfObject": N}.
template <>
struct ValueTraits<HeliGenObj::Obj> {
    static HeliGenObj::Obj Read(const Json& j, const ValueContext& c);
    static Json Write(const HeliGenObj::Obj& o);
    static std::string Name() { return "spawn entry"; }
};
}  // namespace rifle
