#pragma once
// An engine with the real input bindings and a 1280x720 screen, a lookup by
// object name, and a count of live objects by name.

#include <string>

#include "ui/UiFixture.h"

class EffectsFixture : public UiFixture {
protected:
    int CountNamed(const std::string& name) {
        int n = 0;
        engine().Walk([&](rifle::GameObject* go) { n += go->name == name; return false; }, true);
        return n;
    }
    // Runs frames of kDt until game time reaches `seconds`.
    void RunUntil(double seconds) {
        while (rifle::Time::time + 1e-9 < seconds) engine().Frame(kDt);
    }
};
