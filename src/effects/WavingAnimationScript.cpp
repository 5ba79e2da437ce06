#include "effects/WavingAnimationScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace rifle;

RIFLEMAN_COMPONENT(WavingAnimationScript);

void WavingAnimationScript::Update() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    MaterialRef m = r->material();
    Vec4 wave = m->GetVector(kWaveProperty);
    const float r1 = Random::Range(0.0f, 1.0f);
    const float r2 = Random::Range(0.0f, 1.0f);
    wave.x += r1 * wave.w * Time::deltaTime * 0.1f;
    wave.y -= r2 * wave.w * Time::deltaTime * 0.1f;
    m->SetVector(kWaveProperty, wave);
}
