#pragma once
// Engine fixture for the mission HUD and trigger tests: the shared mission
// state is put back after each test, the voice clips are copied into the
// test's content folder, and `Seconds` runs whole frames of game time.

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "state/StateFixture.h"

class HudFixture : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(content_ / "assets" / "sounds" / "voice");
        for (const char* f : {"instruction_0.wav", "instruction_1.wav", "instruction_2.wav", "type_key.wav"})
            fs::copy_file(fs::path(RIFLEMAN_CONTENT_DIR) / "assets" / "sounds" / "voice" / f,
                          content_ / "assets" / "sounds" / "voice" / f, fs::copy_options::overwrite_existing);
        rifle::Time::timeScale = 1.0f;
    }

    // Runs frames until `s` more seconds of unscaled time have passed.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kDt))); }

    template <class T>
    T* Get(const std::string& object) {
        rifle::GameObject* go = engine().FindAny(object);
        EXPECT_NE(go, nullptr) << object;
        return go ? go->GetComponent<T>() : nullptr;
    }
};
