/*
 * Picks a random template and height and places a cloud at x 15, once from Start and then whenever
 * CreateClouds is called.
 */
#include "combat/EnvironmentScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EnvironmentScript);

void EnvironmentScript::Describe(TypeInfo<EnvironmentScript>& t) {
    t.field("clouds", &EnvironmentScript::clouds).operation("CreateClouds", &EnvironmentScript::CreateClouds);
}

void EnvironmentScript::Start() { CreateClouds(); }

void EnvironmentScript::CreateClouds() {
    int index = Random::Range(0, kCloudKinds);
    float height = Random::Range(2.0f, 4.0f);
    // Catches both a short list and an empty entry: with four templates, a pick of 4 or 5 logs the
    // error and spawns nothing. There is no second pick, so that call adds no cloud.
    if (index >= static_cast<int>(clouds.size()) || !clouds[static_cast<size_t>(index)]) {
        Log::Error("EnvironmentScript on " + ObjectPath(gameObject()) + ": clouds needs " + std::to_string(kCloudKinds) +
                   " templates, entry " + std::to_string(index) + " is missing");
        return;
    }
    Instantiate(clouds[static_cast<size_t>(index)], Vec3(15, height, 0), QuatIdentity());
}
