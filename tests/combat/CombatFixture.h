#pragma once
// Engine fixture for the combat behaviours: the shared-state fixture (the
// mission flags come back as they were) and a lookup by object name.

#include "../state/StateFixture.h"

class CombatFixture : public StateFixture {
protected:
    template <class T>
    T* Get(const char* object) {
        rifle::GameObject* go = engine().FindAny(object);
        EXPECT_NE(go, nullptr) << object;
        return go ? go->GetComponent<T>() : nullptr;
    }
};
