/*
 * Drifts a material vector by random amounts each frame. Every component seeds its own generator
 * in `Awake` from the shared `gSeeds`, and `Update` draws two shares from it.
 */
#include "effects/WavingAnimationScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace rifle;

RIFLEMAN_COMPONENT(WavingAnimationScript);

namespace {
std::uint64_t gSeeds = 0x2545F4914F6CDD1Dull;
}

void WavingAnimationScript::Awake() {
    // The fixed starting value makes the seeds depend only on the order in which components awake.
    gSeeds += 0x9e3779b97f4a7c15ull;
    // The lowest bit is set because an xorshift state of 0 would stay 0 for good.
    rng_ = gSeeds | 1;
}

float WavingAnimationScript::Share() {
    // xorshift64*, 24 bits, both ends reachable.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The shift keeps the top 24 bits, which a float holds exactly; the largest, 16777215, divided
    // by itself gives exactly 1.
    const std::uint64_t r = (rng_ * 0x2545F4914F6CDD1Dull) >> 40;
    return static_cast<float>(r) / static_cast<float>((1u << 24) - 1);
}

void WavingAnimationScript::Update() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    MaterialRef m = r->material();
    Vec4 wave = m->GetVector(kWaveProperty);
    const float r1 = Share();
    const float r2 = Share();
    wave.x += r1 * wave.w * Time::deltaTime * 0.1f;
    wave.y -= r2 * wave.w * Time::deltaTime * 0.1f;
    m->SetVector(kWaveProperty, wave);
}
